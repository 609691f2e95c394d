#include "TextFile.h"

#include "Errors.h"
#include "FileMode.h"
#include "WinPath.h"

#include <QFile>
#include <QSaveFile>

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

} // namespace

QByteArray readFileBytes(const QString &windowsPath)
{
    QByteArray bytes;
    readFileBytes(windowsPath, bytes);
    return bytes;
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes)
{
    const QString fullPath = expandFileName(windowsPath);
    // The name as written opens without a lookup when it is exact; anything else goes the whole way.
    const QString written = hostPathAsWritten(fullPath);
    int fd = written.isEmpty() ? -1 : ::open(QFile::encodeName(written).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const QString host = hostPath(fullPath);
        if (host.isEmpty())
            throw FileOpenError(fullPath, systemReason(ENOTDIR));
        fd = ::open(QFile::encodeName(host).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
    }
    // Read straight into the array, sized by the file (one byte more, so that the read that finds the
    // end needs no growth); it grows only for a file that grows while it is read.
    struct stat status;
    const qsizetype expected = ::fstat(fd, &status) == 0 && status.st_size > 0 ? qsizetype(status.st_size) : 0;
    bytes.resize(expected + 1);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size())
            bytes.resize(2 * length);
        const ssize_t count = ::read(fd, bytes.data() + length, size_t(bytes.size() - length));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
        length += count;
    }
    ::close(fd);
    bytes.resize(length);
}

void writeFileBytes(const QString &windowsPath, const QByteArray &bytes)
{
    const QString fullPath = expandFileName(windowsPath);
    const QString host = hostPath(fullPath);
    if (host.isEmpty())
        throw FileCreateError(fullPath, systemReason(ENOTDIR));
    // Windows refuses a read-only file to everyone; root, whom the bits do not stop, is refused here.
    // QSaveFile refuses a file the process may not write, and the file it replaces takes over the
    // old file's permission bits.
    struct stat status;
    if (::stat(QFile::encodeName(host).constData(), &status) == 0 && isReadOnlyMode(status.st_mode))
        throw FileCreateError(fullPath, systemReason(EACCES));
    QSaveFile file(host);
    // A writable file in a folder that takes no new files is still written, in place.
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        throw FileCreateError(fullPath, reasonFor(fullPath, error, EACCES));
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        file.cancelWriting();
        throw FileCreateError(fullPath, reasonFor(fullPath, error, ENOSPC));
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        throw FileCreateError(fullPath, reasonFor(fullPath, error, EACCES));
    }
}

} // namespace platform
