// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringList>

namespace catalogue {

// The library names of a definition file's content (the whole file, byte-order mark included):
// the "<ALIAS>" entries of the lines after the first line holding "<LIBRARIES>", up to and including
// the next line holding "</Libraries>" (else to the last line), each name cut to 255 characters
// before its "</ALIAS>" is looked for. ListIndexError when no line follows the "<LIBRARIES>" line:
// the number of lines, plus one when no line holds it.
//
// The file is read as every text file is (byte-order mark, Windows-1252 without one, NUL ends the
// text, CR LF / CR / LF), but files without a UTF-16 mark are searched as bytes and only the names
// are decoded: definition files are large and only their library block matters.
QStringList libraryBlockNames(const QByteArray &fileBytes);

// Follows a definition file's bytes as they are read, to tell when the rest cannot change what
// libraryBlockNames gives: the line holding the first "</Libraries>" after the "<LIBRARIES>" line has
// ended, or a NUL has ended the text. A missing start marker, or one on the last line, needs the whole
// file (the error counts its lines). Give it one file's growing bytes, from the start.
class LibraryBlockEnd {
public:
    bool reached(QByteArrayView bytesSoFar);

private:
    friend QStringList libraryBlockNames(const QByteArray &fileBytes, const LibraryBlockEnd &found);
    bool reachedInBytes(QByteArrayView bytes);
    bool reachedInUtf16(QByteArrayView bytes);

    enum class Step { StartTag, StartLineEnd, EndTag, EndLineEnd };
    Step m_step = Step::StartTag;
    // Where the search goes on: the first code unit not yet looked at, or the NUL that ended the text;
    // -1 before the encoding is known.
    qsizetype m_from = -1;
    bool m_utf16 = false;
    bool m_bigEndian = false;
    // Where the markers were found, in bytes from the file's start (Windows-1252 and UTF-8 only).
    qsizetype m_startTagAt = -1;
    qsizetype m_endTagAt = -1;
};

// The same over the bytes that blockEnd followed as they were read: the markers it found are not
// looked for again.
QStringList libraryBlockNames(const QByteArray &fileBytes, const LibraryBlockEnd &found);

} // namespace catalogue
