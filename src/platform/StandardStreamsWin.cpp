// SPDX-License-Identifier: MIT
#include "StandardStreams.h"

#include "Errors.h"

#include <QCoreApplication>

#include <windows.h>

// A console window shows UTF-16 written to it as such, whatever its code page; a pipe or a file
// gets the UTF-8 bytes unchanged.
namespace platform {

namespace {

// Empty when everything was written; else the system's reason.
QString write(DWORD stream, const QByteArray &utf8)
{
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return windowsReason(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const QString text = QString::fromUtf8(utf8);
        DWORD written = 0;
        if (!::WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr))
            return windowsReason(::GetLastError());
        return {};
    }
    for (qsizetype at = 0; at < utf8.size();) {
        DWORD written = 0;
        if (!::WriteFile(handle, utf8.constData() + at, DWORD(utf8.size() - at), &written, nullptr))
            return windowsReason(::GetLastError());
        at += qsizetype(written);
    }
    return {};
}

} // namespace

QStringList programArguments(int, char *[])
{
    return QCoreApplication::arguments();
}

QString writeStandardOutput(const QByteArray &utf8)
{
    return write(STD_OUTPUT_HANDLE, utf8);
}

void writeStandardError(const QByteArray &utf8)
{
    write(STD_ERROR_HANDLE, utf8);
}

} // namespace platform
