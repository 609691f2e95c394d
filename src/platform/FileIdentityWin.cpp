// SPDX-License-Identifier: MIT
#include "FileIdentity.h"

#include "WinPath.h"

#include <windows.h>

namespace platform {

std::optional<FileIdentity> fileIdentity(const QString &windowsPath)
{
    // The path is made full before it is opened. An empty result has nothing to open.
    const QString full = expandFileName(windowsPath);
    if (full.isEmpty())
        return std::nullopt;
    // No access is asked for, only the identity; a directory opens with backup semantics.
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(full.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // CreateFileW follows links here, so the identity is that of the target.
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    // The handle is closed before the result is checked, so it is released on failure too.
    const bool known = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    // The two 32-bit halves of the file index are joined. For example, high 1 and low 2 give
    // 0x100000002.
    return FileIdentity{information.dwVolumeSerialNumber,
                        quint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

} // namespace platform
