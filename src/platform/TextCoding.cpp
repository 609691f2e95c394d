// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Encodings, line breaks and string lists: the same bytes on every system.
namespace platform {

namespace {

// The mark that chose the encoding is already skipped; a second one is text (U+FEFF), as on Windows.
QStringDecoder unicodeDecoderFor(TextEncoding encoding)
{
    // Stateless decodes each call's bytes with nothing carried over. ConvertInitialBom keeps a
    // leading U+FEFF as text, because decodeText has already removed the mark that chose the
    // encoding.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    return QStringDecoder(encoding == TextEncoding::Utf8      ? QStringDecoder::Utf8
                          : encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                              : QStringDecoder::Utf16BE,
                          flags);
}

} // namespace

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        // The views point at string literals, so they stay valid after the function returns.
        return QByteArrayView("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

TextEncoding markedEncoding(QByteArrayView bytes)
{
    // The three-byte UTF-8 mark is tried first, then FF FE, then FE FF. Bytes starting with none
    // of them, including no bytes at all, are Ansi.
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (bytes.startsWith(byteOrderMark(encoding)))
            return encoding;
    }
    return TextEncoding::Ansi;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    result.encoding = markedEncoding(bytes);
    // Skips the mark's own length: 3 for UTF-8, 2 for UTF-16, 0 for Ansi, where every byte is
    // decoded.
    result.text = decodeBytes(QByteArrayView(bytes).sliced(byteOrderMark(result.encoding).size()), result.encoding);
    // Everything from the first NUL on is dropped: "ab\0cd" decodes to "ab".
    const qsizetype nul = result.text.indexOf(QChar(0));
    if (nul >= 0)
        result.text.truncate(nul);
    return result;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    return byteOrderMark(encoding).toByteArray() + encodeBytes(text, encoding);
}

QString decodeBytes(QByteArrayView bytes, TextEncoding encoding)
{
    // An odd last byte of UTF-16 is no character.
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        bytes.truncate(bytes.size() & ~qsizetype(1));
    if (encoding == TextEncoding::Ansi)
        return decodeAnsi(bytes);
    QStringDecoder decoder = unicodeDecoderFor(encoding);
    return decoder(bytes);
}

QByteArray encodeBytes(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi)
        return encodeAnsi(text);
    QStringEncoder encoder(encoding == TextEncoding::Utf8      ? QStringEncoder::Utf8
                           : encoding == TextEncoding::Utf16LE ? QStringEncoder::Utf16LE
                                                               : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::Stateless);
    // The encoder writes no mark; encodeText adds one in front where the encoding has one.
    return encoder(text);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // CR LF is one break: the LF is skipped so it adds no empty line. "a\r\nb\n" gives
        // "a","b", while "a\n\nb" gives "a","","b".
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line with no break after it is still kept; an empty text gives an empty list.
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

TextLines loadTextLines(const QString &windowsPath)
{
    DecodedText decoded = decodeText(readFileBytes(windowsPath));
    // The encoding is returned with the lines, so the caller can hand it back to saveTextLines to
    // write the file as it was read.
    return {splitLines(decoded.text), decoded.encoding};
}

void saveTextLines(const QString &windowsPath, const QStringList &lines, TextEncoding encoding)
{
    QString text;
    qsizetype length = 0;
    // Each line counts two extra characters for its CR LF, so the text is reserved once; "ab" and
    // "c" need 7.
    for (const QString &line : lines)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    // encodeText puts the mark in front, so an empty list saved as UTF-8 is a 3-byte file.
    writeFileBytes(windowsPath, encodeText(text, encoding));
}

} // namespace platform
