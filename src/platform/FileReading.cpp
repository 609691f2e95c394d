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

void readOpenFile(const QString &fullPath, qint64 expectedSize, qint64 sizeLimit, const EnoughRead &enough,
                  QByteArray &bytes, const ReadSome &readSome)
{
    bytes.resize(qsizetype(expectedSize) + 1);
    qsizetype length = 0;
    // Each piece asks for no more than its share, so that a file can be left once enough is read.
    qsizetype pieceEnd = enough ? std::min(PieceSize, bytes.size()) : bytes.size();
    for (;;) {
        if (length == bytes.size()) {
            if (length > sizeLimit)
                throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(length), sizeLimit + 1)));
        }
        if (length == pieceEnd)
            pieceEnd = std::min(2 * length, bytes.size());
        const qsizetype count = readSome(bytes.data() + length, pieceEnd - length);
        if (count == 0)
            break;
        length += count;
        if (enough && length == pieceEnd && enough(QByteArrayView(bytes.constData(), length)))
            break;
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
