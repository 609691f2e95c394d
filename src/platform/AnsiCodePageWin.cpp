// SPDX-License-Identifier: MIT
#include "AnsiCodePage.h"

#include "TextFile.h"

#include <windows.h>

// The system's own ANSI code page (GetACP), converted by Windows.
namespace platform {

QString decodeAnsi(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    QString text(length, Qt::Uninitialized);
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

// Windows' own substitutes: a best fit where the code page has one, else its default character.
QByteArray encodeAnsi(QStringView text)
{
    if (text.isEmpty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = ::WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    ::WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

bool ansiHolds(QStringView text)
{
    if (text.isEmpty())
        return true;
    // Exactly: a best fit ("A" for "Ā") would lose the character as surely as "?".
    BOOL usedDefault = FALSE;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, nullptr,
                                             &usedDefault);
    return length > 0 && !usedDefault;
}

} // namespace platform
