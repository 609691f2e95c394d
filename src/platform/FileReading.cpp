// SPDX-License-Identifier: MIT
#include "FileReading.h"

#include "Errors.h"

#include <algorithm>
#include <limits>

namespace platform {

QString notRegularFileReason()
{
    return QStringLiteral("It is not a regular file (a pipe, device or socket).");
}

QString tooLargeReason(qint64 sizeLimit)
{
    return QStringLiteral("The file is larger than %1 bytes, more than a file of its kind holds.").arg(sizeLimit);
}

void readOpenFile(const QString &fullPath, qint64 sizeLimit, const EnoughRead &enough, QByteArray &bytes,
                  const ReadSome &readSome, const RegularFileSize &regularSize)
{
    const qsizetype first = qsizetype(std::min<qint64>(FirstReadSize, sizeLimit + 1));
    bytes.resize(first);
    qsizetype length = readSome(bytes.data(), first);
    // A short read of a regular file is its end: no further call only to find it.
    if (length > 0 && length < first) {
        bytes.resize(length);
        return;
    }
    if (length == 0) {
        regularSize();
        bytes.clear();
        return;
    }
    if (length > sizeLimit)
        throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
    // A file with more than the first read is a regular one within the bound, whatever its start holds.
    const qint64 size = regularSize();
    if (enough && enough(QByteArrayView(bytes.constData(), length))) {
        bytes.resize(length);
        return;
    }
    bytes.resize(qsizetype(std::max<qint64>(size, length)) + 1);
    for (;;) {
        const qsizetype asked = bytes.size() - length;
        const qsizetype count = readSome(bytes.data() + length, asked);
        length += count;
        if (count < asked)
            break;
        // The file has grown since its size was taken.
        if (length > sizeLimit)
            throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
        bytes.resize(qsizetype(std::min<qint64>(2 * qint64(length), sizeLimit + 1)));
    }
    bytes.resize(length);
}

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

} // namespace platform
