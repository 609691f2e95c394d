// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "Errors.h"
#include "FileMode.h"
#include "FileReading.h"
#include "FileReplace.h"
#include "HostName.h"
#include "WinPath.h"

#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// errno is only trusted right after the failing call; a stale zero still has to name some reason.
// Windows tells a missing folder ("path not found") from a missing file in an existing one.
QString reasonFor(const QString &fullPath, int errnoValue, int fallback)
{
    if (errnoValue == 0)
        errnoValue = fallback;
    if (errnoValue == ENOENT && !directoryExists(directoryPart(fullPath)))
        errnoValue = ENOTDIR;
    return systemReason(errnoValue);
}

// Everything that is checked before a byte is read, for every reader: the file opens (the name as
// written first, which needs no lookup when it is exact, else the whole way), it is a regular file
// (a pipe would wait for a writer for ever, a device never end), and it is no larger than sizeLimit.
// Returns the open descriptor and the file's size.
int openForReading(const QString &fullPath, qint64 sizeLimit, qint64 &size)
{
    // Not blocking, so that opening a pipe does not wait for a writer; cleared once it is a file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const QString written = hostPathAsWritten(fullPath);
    int fd = written.isEmpty() ? -1 : ::open(toHostName(written).constData(), flags);
    if (fd < 0) {
        const QString host = hostPath(fullPath);
        if (host.isEmpty())
            throw FileOpenError(fullPath, systemReason(ENOTDIR));
        fd = ::open(toHostName(host).constData(), flags);
        if (fd < 0) {
            const int error = errno;
            throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
    }
    // A folder is refused by its read, as Windows refuses it ("Access is denied.").
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw FileOpenError(fullPath, notRegularFileReason());
    }
    if (status.st_size > sizeLimit) {
        ::close(fd);
        throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = qint64(status.st_size);
    return fd;
}

} // namespace

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough)
{
    const QString fullPath = expandFileName(windowsPath);
    qint64 expected = 0;
    const int fd = openForReading(fullPath, sizeLimit, expected);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    readOpenFile(fullPath, expected, sizeLimit, enough, bytes, [&](char *data, qsizetype count) {
        for (;;) {
            const ssize_t done = ::read(fd, data, size_t(count));
            if (done >= 0)
                return qsizetype(done);
            if (errno != EINTR) {
                const int error = errno;
                throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
            }
        }
    });
}

void writeFileBytes(const QString &windowsPath, const QByteArray &bytes)
{
    const QString fullPath = expandFileName(windowsPath);
    const QString host = hostPath(fullPath);
    if (host.isEmpty())
        throw FileCreateError(fullPath, systemReason(ENOTDIR));
    // Windows refuses a read-only file to everyone; root, whom the bits do not stop, is refused here.
    struct stat status;
    if (::stat(toHostName(host).constData(), &status) == 0 && isReadOnlyMode(status.st_mode))
        throw FileCreateError(fullPath, systemReason(EACCES));
    if (const int error = replaceFileContent(host, bytes))
        throw FileCreateError(fullPath, reasonFor(fullPath, error, EACCES));
}

void repairFileWrites(const QString &windowsPath)
{
    const QString host = hostPath(expandFileName(windowsPath));
    if (!host.isEmpty())
        repairInterruptedWrites(host);
}

} // namespace platform
