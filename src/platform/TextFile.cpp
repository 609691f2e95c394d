// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "Errors.h"
#include "FileMode.h"
#include "FileReplace.h"
#include "HostName.h"
#include "WinPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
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

QString tooLargeReason(qint64 sizeLimit)
{
    return QStringLiteral("The file is larger than %1 bytes, more than a file of its kind holds.").arg(sizeLimit);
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
        throw FileOpenError(fullPath, QStringLiteral("It is not a regular file (a pipe, device or socket)."));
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

QByteArray readFileBytes(const QString &windowsPath)
{
    QByteArray bytes;
    readFileBytes(windowsPath, bytes);
    return bytes;
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes)
{
    readFileBytes(windowsPath, bytes, std::numeric_limits<qint64>::max() / 2);
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit)
{
    readFileBytes(windowsPath, bytes, sizeLimit, EnoughRead());
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough)
{
    const QString fullPath = expandFileName(windowsPath);
    qint64 expected = 0;
    const int fd = openForReading(fullPath, sizeLimit, expected);
    // Read straight into the array, sized by the file (one byte more, so that the read that finds the
    // end needs no growth); it grows only for a file that grows while it is read, up to the limit.
    // Read in pieces, the array is sized the same, and each piece asks for no more than its share.
    bytes.resize(qsizetype(expected) + 1);
    qsizetype length = 0;
    qsizetype pieceEnd = enough ? std::min(PieceSize, bytes.size()) : bytes.size();
    for (;;) {
        if (length == bytes.size()) {
            if (length > sizeLimit) {
                ::close(fd);
                throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
            }
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(length), sizeLimit + 1)));
        }
        if (length == pieceEnd)
            pieceEnd = std::min(2 * length, bytes.size());
        const ssize_t count = ::read(fd, bytes.data() + length, size_t(pieceEnd - length));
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
        if (enough && length == pieceEnd && enough(QByteArrayView(bytes.constData(), length)))
            break;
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
    struct stat status;
    if (::stat(toHostName(host).constData(), &status) == 0 && isReadOnlyMode(status.st_mode))
        throw FileCreateError(fullPath, systemReason(EACCES));
    if (const int error = replaceFileContent(host, bytes))
        throw FileCreateError(fullPath, reasonFor(fullPath, error, EACCES));
}

} // namespace platform
