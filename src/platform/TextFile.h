// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Every text file the program reads or writes goes through here: byte-order marks, Windows-1252
// without one, CR LF / CR / LF line breaks, NUL ends the text, CR LF after every item on save.
namespace platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Ansi;
};

// The mark EF BB BF, FF FE or FE FF (tested in this order) selects the encoding and is skipped;
// without one the bytes are Windows-1252. The text ends at the first NUL.
DecodedText decodeText(const QByteArray &bytes);
// The encoding that decodeText reads bytes in, told from their start alone.
TextEncoding markedEncoding(QByteArrayView bytes);
// The encoding's byte-order mark (none for Ansi), then the text.
QByteArray encodeText(const QString &text, TextEncoding encoding);

// The byte-order mark that selects the encoding; empty for Ansi.
QByteArrayView byteOrderMark(TextEncoding encoding);
// Bytes after the mark, every character kept (NULs too); an odd last byte of UTF-16 is dropped.
QString decodeBytes(QByteArrayView bytes, TextEncoding encoding);
// The text's bytes in the encoding, without a mark.
QByteArray encodeBytes(QStringView text, TextEncoding encoding);

// Whether Windows-1252 has every character of text: encodeBytes writes "?" for any it lacks.
bool ansiHolds(QStringView text);

// Lines end at CR LF, a lone CR or a lone LF; a break after the last line adds no item.
QStringList splitLines(QStringView text);

// The whole file; FileOpenError when it cannot be opened or read, or is no regular file (a pipe,
// device or socket).
QByteArray readFileBytes(const QString &windowsPath);
// The same into bytes, reusing its capacity: for reading many files one after another.
void readFileBytes(const QString &windowsPath, QByteArray &bytes);
// The same for a kind of file that is never near sizeLimit bytes: a larger one is refused
// (FileOpenError) before more than its first read is read.
void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit);
// Tells, from the bytes read so far (from the file's start), whether the rest can be left unread.
using EnoughRead = std::function<bool(QByteArrayView bytesSoFar)>;
// The file's start into bytes: its first FirstReadSize bytes, and the rest only when enough does not
// take those as enough.
void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough);
// Every read begins with one read of this many bytes. Entering the kernel costs as much as copying
// tens of kilobytes, so it is large: most definition files end within it, and the rest of a larger
// one is read with one more call.
constexpr qsizetype FirstReadSize = qsizetype(64) * 1024;
// Whether the file's start is in memory already, so that reading it waits for no disk; asked without
// reading from the disk. True for a file that cannot be opened or read (nothing to wait for); false
// where the system cannot tell.
bool fileStartInMemory(const QString &windowsPath);
// Replaces the file only once the new content is completely written and on the disk, so a failed
// write leaves the old file whole; what belongs to the file (owner, bits, links, ACLs) stays.
// FileCreateError when it cannot be created or written, with the system's reason.
void writeFileBytes(const QString &windowsPath, const QByteArray &bytes);
// Brings the file back to its old content where a write of it was killed half-way, and removes the
// files such writes left beside it (and in the temporary folder), nothing else. Done at start-up
// for the files the program writes, and by every write before it reads or changes the file. A
// write-back that fails leaves the backup for the next try; the file's next write reports it.
void repairFileWrites(const QString &windowsPath);

// A string list loaded from a file remembers the encoding it was loaded with.
struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

TextLines loadTextLines(const QString &windowsPath);
// Each item followed by CR LF, the last one too; an empty list makes a 0-byte file (a mark, if any, only).
void saveTextLines(const QString &windowsPath, const QStringList &lines, TextEncoding encoding);

} // namespace platform
