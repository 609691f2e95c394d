#include "StandardStreams.h"

#include <QString>

#include <windows.h>

// A console window shows UTF-16 written to it as such, whatever its code page; a pipe or a file
// gets the UTF-8 bytes unchanged.
namespace platform {

namespace {

void write(DWORD stream, const QByteArray &utf8)
{
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const QString text = QString::fromUtf8(utf8);
        DWORD written = 0;
        ::WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    for (qsizetype at = 0; at < utf8.size();) {
        DWORD written = 0;
        if (!::WriteFile(handle, utf8.constData() + at, DWORD(utf8.size() - at), &written, nullptr) || written == 0)
            return;
        at += qsizetype(written);
    }
}

} // namespace

void writeStandardOutput(const QByteArray &utf8)
{
    write(STD_OUTPUT_HANDLE, utf8);
}

void writeStandardError(const QByteArray &utf8)
{
    write(STD_ERROR_HANDLE, utf8);
}

} // namespace platform
