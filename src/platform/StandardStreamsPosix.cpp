// SPDX-License-Identifier: MIT
#include "StandardStreams.h"

#include "Errors.h"
#include "HostName.h"

#include <cerrno>
#include <cstdio>

// A terminal takes UTF-8 as a pipe or a file does.
namespace platform {

QStringList programArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(fromHostName(argv[i]));
    return arguments;
}

QString writeStandardOutput(const QByteArray &utf8)
{
    // errno is cleared first, so a short write that sets no errno is reported as EIO rather than
    // as a stale reason.
    errno = 0;
    const bool written = std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) == size_t(utf8.size())
                         && std::fflush(stdout) == 0;
    if (written)
        return {};
    return errnoText(errno != 0 ? errno : EIO);
}

void writeStandardError(const QByteArray &utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
}

} // namespace platform
