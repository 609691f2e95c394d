// SPDX-License-Identifier: MIT
#include "FileIdentity.h"

#include "WinPath.h"

#include "HostName.h"

#include <sys/stat.h>

namespace platform {

std::optional<FileIdentity> fileIdentity(const QString &windowsPath)
{
    struct stat info {};
    const QByteArray host = toHostName(hostPath(windowsPath));
    // stat follows links, so two paths that reach one file give the same device and inode. An
    // empty host path or a failed stat gives nullopt.
    if (host.isEmpty() || ::stat(host.constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace platform
