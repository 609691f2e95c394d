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
#include <sys/uio.h>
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

// Opens the file for reading: the name as written first, which needs no lookup when it is exact,
// else the whole way. Not blocking, so that opening a pipe does not wait for a writer; reading a
// regular file is not changed by it.
int openForReading(const QString &fullPath)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const QString written = hostPathAsWritten(fullPath);
    int fd = written.isEmpty() ? -1 : ::open(toHostName(written).constData(), flags);
    if (fd >= 0)
        return fd;
    const QString host = hostPath(fullPath);
    if (host.isEmpty())
        throw FileOpenError(fullPath, systemReason(ENOTDIR));
    fd = ::open(toHostName(host).constData(), flags);
    if (fd < 0) {
        const int error = errno;
        throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
    }
    return fd;
}

qint64 regularFileSize(int fd, const QString &fullPath, qint64 sizeLimit)
{
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
    }
    if (!S_ISREG(status.st_mode))
        throw FileOpenError(fullPath, notRegularFileReason());
    if (status.st_size > sizeLimit)
        throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
    return qint64(status.st_size);
}

} // namespace

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough)
{
    const QString fullPath = expandFileName(windowsPath);
    const int fd = openForReading(fullPath);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    qint64 offset = 0;
    const auto readSome = [&](char *data, qsizetype count) {
        for (;;) {
            // At an offset, which a pipe, socket or terminal refuses (ESPIPE) instead of waiting. A
            // folder refuses the read, as Windows refuses it ("Access is denied.").
            const ssize_t done = ::pread(fd, data, size_t(count), off_t(offset));
            if (done >= 0) {
                offset += done;
                return qsizetype(done);
            }
            const int error = errno;
            if (error == ESPIPE)
                throw FileOpenError(fullPath, notRegularFileReason());
            if (error != EINTR)
                throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
    };
    readOpenFile(fullPath, sizeLimit, enough, bytes, readSome,
                 [&] { return regularFileSize(fd, fullPath, sizeLimit); });
}

bool fileStartInMemory(const QString &windowsPath)
{
    try {
        const int fd = openForReading(expandFileName(windowsPath));
        const auto closeFile = qScopeGuard([fd] { ::close(fd); });
        char first;
        iovec vector{&first, 1};
        // Fails with EAGAIN, instead of waiting, when the byte would come from the disk.
        return ::preadv2(fd, &vector, 1, 0, RWF_NOWAIT) >= 0 || errno != EAGAIN;
    } catch (const FileOpenError &) {
        return true;
    }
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
