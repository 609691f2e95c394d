// SPDX-License-Identifier: MIT
#include "WriteLeftovers.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace platform {

namespace {

// The count of random letters or digits between the file name and the suffix; isLeftoverOf checks
// entry names against this exact length.
constexpr qsizetype TagLength = 6;
// The first bytes of every backup. readBackup uses them to tell a backup that was cut short from a
// file this program did not write.
const QByteArray BackupMark("Chipsift backup\n");

QString suffixOf(LeftoverKind kind)
{
    return kind == LeftoverKind::NewContent ? QStringLiteral(".chipsift-new") : QStringLiteral(".chipsift-backup");
}

bool isTagCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The SHA-256 of content as lowercase hex, so 64 characters, which backupBytes writes into the
// header and readBackup compares.
QByteArray checksum(QByteArrayView content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// Reads "<decimal>" up to stop from bytes at pos; -1 when there is no such number.
qint64 numberUntil(const QByteArray &bytes, qsizetype &pos, char stop)
{
    // end <= pos rejects an empty number and a missing stop, since indexOf then gives -1. The
    // 18-digit limit keeps every accepted value within qint64.
    const qsizetype end = bytes.indexOf(stop, pos);
    if (end <= pos || end - pos > 18)
        return -1;
    bool ok = false;
    const qint64 value = bytes.mid(pos, end - pos).toLongLong(&ok);
    // pos moves past the stop whenever the stop was found, even if the digits do not parse.
    pos = end + 1;
    return ok && value >= 0 ? value : -1;
}

} // namespace

QString leftoverName(const QString &fileName, LeftoverKind kind)
{
    // sizeof counts the terminating NUL, so sizeof letters - 1 gives 62 and the NUL is never
    // picked.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (qsizetype i = 0; i < TagLength; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    // For example "data.txt" gives something like "data.txt.aB3xZ9.chipsift-new".
    return fileName + u'.' + tag + suffixOf(kind);
}

bool isLeftoverOf(const QString &entryName, const QString &fileName, LeftoverKind kind)
{
    const QString suffix = suffixOf(kind);
    // The length test comes first, so the slice below is exactly TagLength long. For example,
    // "data.txt" (8) + 1 + 6 + ".chipsift-backup" (16) accepts only 31-character names.
    if (entryName.size() != fileName.size() + 1 + TagLength + suffix.size() || !entryName.startsWith(fileName)
        || !entryName.endsWith(suffix) || entryName.at(fileName.size()) != u'.')
        return false;
    const QStringView tag = QStringView(entryName).mid(fileName.size() + 1, TagLength);
    return std::all_of(tag.begin(), tag.end(), isTagCharacter);
}

QByteArray backupBytes(QByteArrayView target, QByteArrayView content)
{
    // Layout: mark, name length and LF, the name, LF, content size, a space, the checksum and LF,
    // and then the content itself.
    QByteArray bytes = BackupMark;
    bytes += QByteArray::number(target.size()) + '\n';
    bytes += target;
    bytes += '\n' + QByteArray::number(content.size()) + ' ' + checksum(content) + '\n';
    bytes += content;
    return bytes;
}

BackupReading readBackup(const QByteArray &bytes, QByteArrayView target)
{
    // A kill right after the file was made leaves it empty, or short of its mark.
    if (BackupMark.startsWith(bytes))
        return {BackupReading::Unfinished, {}};
    if (!bytes.startsWith(BackupMark))
        return {BackupReading::NotOurs, {}};
    qsizetype pos = BackupMark.size();
    const qint64 nameLength = numberUntil(bytes, pos, '\n');
    // The name must be followed by LF inside bytes. If it runs to the end, the file was cut short.
    if (nameLength < 0 || pos + nameLength >= bytes.size() || bytes.at(pos + nameLength) != '\n')
        return {BackupReading::Unfinished, {}};
    const QByteArrayView name = QByteArrayView(bytes).sliced(pos, nameLength);
    pos += nameLength + 1;
    const qint64 size = numberUntil(bytes, pos, ' ');
    const qsizetype hashEnd = bytes.indexOf('\n', pos);
    // The bytes after the header line must be exactly the declared size: one byte more or less is
    // Unfinished.
    if (size < 0 || hashEnd < 0 || bytes.size() - (hashEnd + 1) != size)
        return {BackupReading::Unfinished, {}};
    const QByteArray content = bytes.sliced(hashEnd + 1);
    if (bytes.mid(pos, hashEnd - pos) != checksum(content))
        return {BackupReading::Unfinished, {}};
    // The name is checked last, so OfOtherFile is reported only for a backup whose content is
    // whole.
    if (name != target)
        return {BackupReading::OfOtherFile, {}};
    return {BackupReading::Whole, content};
}

} // namespace platform
