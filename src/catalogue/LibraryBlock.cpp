#include "LibraryBlock.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view StartTag = "<LIBRARIES>";
constexpr std::string_view EndTag = "</Libraries>";
constexpr std::string_view EntryTag = "<ALIAS>";
constexpr std::string_view CloseTag = "</ALIAS>";

// A name is the text after its tag cut to this many UTF-16 code units, then cut before "</ALIAS>".
constexpr qsizetype NameLimit = 255;
// Enough bytes for NameLimit code units however they are encoded, plus a sequence cut at the end.
constexpr qsizetype NameByteLimit = 4 * NameLimit + 4;

// Tag search over the two kinds of text unit: bytes (Windows-1252 or UTF-8) or decoded UTF-16.
const char *findTag(const char *from, const char *to, std::string_view tag)
{
    if (to - from < qsizetype(tag.size()))
        return nullptr;
    return static_cast<const char *>(memmem(from, size_t(to - from), tag.data(), tag.size()));
}

const char16_t *findTag(const char16_t *from, const char16_t *to, std::string_view tag)
{
    const qsizetype at = QStringView(from, to).indexOf(QLatin1String(tag.data(), qsizetype(tag.size())));
    return at < 0 ? nullptr : from + at;
}

template <typename Unit>
const Unit *lineEnd(const Unit *from, const Unit *to)
{
    return std::find_if(from, to, [](Unit unit) { return unit == Unit('\r') || unit == Unit('\n'); });
}

// The start of the line after the one that ends at eol (a CR LF, a lone CR or LF, or the text's end).
template <typename Unit>
const Unit *nextLineStart(const Unit *eol, const Unit *to)
{
    if (eol == to)
        return to;
    if (*eol == Unit('\r') && eol + 1 != to && eol[1] == Unit('\n'))
        return eol + 2;
    return eol + 1;
}

struct LineCount {
    qsizetype breaks = 0;
    bool textAfterLastBreak = false;
};

template <typename Unit>
LineCount countLines(const Unit *begin, const Unit *end)
{
    LineCount count;
    const Unit *line = begin;
    for (const Unit *eol = lineEnd(line, end); eol != end; eol = lineEnd(line, end)) {
        ++count.breaks;
        line = nextLineStart(eol, end);
    }
    count.textAfterLastBreak = line != end;
    return count;
}

// The rules of the block over one kind of text unit. nameOf(after tag, line end) extracts a name;
// lineTotal() gives the number of lines, needed only for the error.
template <typename Unit, typename NameOf, typename LineTotal>
QStringList scanBlock(const Unit *begin, const Unit *end, NameOf nameOf, LineTotal lineTotal)
{
    const Unit *startTag = findTag(begin, end, StartTag);
    if (!startTag)
        throw platform::ListIndexError(lineTotal() + 1);
    const Unit *line = nextLineStart(lineEnd(startTag, end), end);
    if (line == end)
        throw platform::ListIndexError(lineTotal());

    // The line holding the first end tag after the start line is the block's last; it may hold an entry.
    const Unit *endTag = findTag(line, end, EndTag);
    const Unit *blockEnd = endTag ? lineEnd(endTag, end) : end;
    QStringList names;
    for (const Unit *tag = findTag(line, blockEnd, EntryTag); tag;) {
        const Unit *name = tag + EntryTag.size();
        const Unit *eol = lineEnd(name, end);
        names.append(nameOf(name, eol));
        // One entry per line: go on after this one's line.
        tag = findTag(eol, blockEnd, EntryTag);
    }
    return names;
}

QString nameIn(QStringView afterTag)
{
    const QStringView candidate = afterTag.first(std::min(afterTag.size(), NameLimit));
    const qsizetype close = candidate.indexOf(QLatin1String(CloseTag.data(), qsizetype(CloseTag.size())));
    return (close < 0 ? candidate : candidate.first(close)).toString();
}

bool isAscii(const char *from, const char *to)
{
    return std::all_of(from, to, [](char c) { return uchar(c) < 0x80; });
}

// Names are nearly always ASCII, which Windows-1252 and UTF-8 both decode byte for code unit, so the
// cut and the closing tag can be found on the bytes. Anything else is decoded from its tag on (so the
// decoded text never starts with what could pass for a byte-order mark).
QString nameInBytes(const char *afterTag, const char *eol, bool utf8)
{
    const char *limit = afterTag + std::min<qsizetype>(eol - afterTag, NameLimit);
    const char *close = findTag(afterTag, limit, CloseTag);
    if (isAscii(afterTag, close ? close + CloseTag.size() : limit))
        return QString::fromLatin1(afterTag, (close ? close : limit) - afterTag);

    QByteArray tagged = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const char *tag = afterTag - EntryTag.size();
    tagged.append(tag, (afterTag + std::min<qsizetype>(eol - afterTag, NameByteLimit)) - tag);
    const QString text = platform::decodeText(tagged).text;
    return nameIn(QStringView(text).mid(qsizetype(EntryTag.size())));
}

QStringList utf16BlockNames(const QByteArray &fileBytes)
{
    const QString text = platform::decodeText(fileBytes).text;
    const char16_t *begin = QStringView(text).utf16();
    const char16_t *end = begin + text.size();
    return scanBlock(
        begin, end, [](const char16_t *afterTag, const char16_t *eol) { return nameIn(QStringView(afterTag, eol)); },
        [begin, end] {
            const LineCount count = countLines(begin, end);
            return count.breaks + (count.textAfterLastBreak ? 1 : 0);
        });
}

QStringList byteBlockNames(const QByteArray &fileBytes, bool utf8)
{
    const qsizetype markLength = utf8 ? 3 : 0;
    const char *begin = fileBytes.constData() + markLength;
    const char *fileEnd = fileBytes.constData() + fileBytes.size();
    const char *nul = static_cast<const char *>(memchr(begin, 0, size_t(fileEnd - begin)));
    const char *end = nul ? nul : fileEnd;
    return scanBlock(
        begin, end, [utf8](const char *afterTag, const char *eol) { return nameInBytes(afterTag, eol, utf8); },
        [&fileBytes, markLength, begin, end] {
            const LineCount count = countLines(begin, end);
            // Bytes always decode to at least one character, except a second UTF-8 mark at the very
            // start, which the decoder may drop: a text without breaks is decoded to tell.
            if (count.breaks == 0 && count.textAfterLastBreak)
                return qsizetype(platform::decodeText(fileBytes.left(markLength + 8)).text.isEmpty() ? 0 : 1);
            return qsizetype(count.breaks + (count.textAfterLastBreak ? 1 : 0));
        });
}

} // namespace

QStringList libraryBlockNames(const QByteArray &fileBytes)
{
    switch (platform::decodeText(fileBytes.left(3)).encoding) {
    case platform::TextEncoding::Utf16LE:
    case platform::TextEncoding::Utf16BE:
        return utf16BlockNames(fileBytes);
    case platform::TextEncoding::Utf8:
        return byteBlockNames(fileBytes, true);
    case platform::TextEncoding::Ansi:
        break;
    }
    return byteBlockNames(fileBytes, false);
}
