// SPDX-License-Identifier: MIT
#include "LibraryBlock.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/ThreadCache.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace catalogue {

namespace {

constexpr std::string_view StartTag = "<LIBRARIES>";
constexpr std::string_view EndTag = "</Libraries>";
constexpr std::string_view EntryTag = "<ALIAS>";
constexpr std::string_view CloseTag = "</ALIAS>";

// A name is the text after its tag cut to this many UTF-16 code units, then cut before "</ALIAS>".
constexpr qsizetype NameLimit = 255;
// Enough bytes for NameLimit code units however they are encoded, plus a sequence cut at the end.
constexpr qsizetype NameByteLimit = 4 * NameLimit + 4;

// The text as decoded UTF-16 code units; decodeText has already ended it at its first NUL.
struct Utf16Text {
    const char16_t *begin;
    const char16_t *end;

    const char16_t *find(const char16_t *from, const char16_t *to, std::string_view tag) const
    {
        const qsizetype at = QStringView(from, to).indexOf(QLatin1String(tag.data(), qsizetype(tag.size())));
        return at < 0 ? nullptr : from + at;
    }
    const char16_t *lineEnd(const char16_t *from) const
    {
        return std::find_if(from, end, [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
    }
    bool atEnd(const char16_t *at) const { return at == end; }
};

#ifdef __SSE2__
// Skips the 64-byte steps from p that hold no candidate (second at +1 and atLast at +last of a
// position) and no NUL, while at least last + 64 bytes remain: the first step to examine, or the rest.
const char *quietStepsSse2(const char *p, const char *to, char second, char atLast, qsizetype last)
{
    const __m128i secondByte = _mm_set1_epi8(second);
    const __m128i lastByte = _mm_set1_epi8(atLast);
    const __m128i zero = _mm_setzero_si128();
    const auto load = [](const char *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
    for (; to - p >= last + 64; p += 64) {
        __m128i any = zero;
        for (int block = 0; block < 64; block += 16) {
            const __m128i candidates = _mm_and_si128(_mm_cmpeq_epi8(load(p + block + 1), secondByte),
                                                     _mm_cmpeq_epi8(load(p + block + last), lastByte));
            any = _mm_or_si128(any, _mm_or_si128(candidates, _mm_cmpeq_epi8(load(p + block), zero)));
        }
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    return p;
}

__attribute__((target("avx2"))) inline __m256i load32(const char *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

// The same, 32 bytes at a time: half the instructions on processors that have AVX2.
__attribute__((target("avx2"))) const char *quietStepsAvx2(const char *p, const char *to, char second, char atLast,
                                                           qsizetype last)
{
    const __m256i secondByte = _mm256_set1_epi8(second);
    const __m256i lastByte = _mm256_set1_epi8(atLast);
    const __m256i zero = _mm256_setzero_si256();
    for (; to - p >= last + 64; p += 64) {
        __m256i any = zero;
        for (int block = 0; block < 64; block += 32) {
            const __m256i candidates = _mm256_and_si256(_mm256_cmpeq_epi8(load32(p + block + 1), secondByte),
                                                        _mm256_cmpeq_epi8(load32(p + block + last), lastByte));
            any = _mm256_or_si256(any, _mm256_or_si256(candidates, _mm256_cmpeq_epi8(load32(p + block), zero)));
        }
        if (!_mm256_testz_si256(any, any))
            break;
    }
    return p;
}

const char *quietSteps(const char *p, const char *to, char second, char atLast, qsizetype last)
{
    static const auto steps = __builtin_cpu_supports("avx2") ? quietStepsAvx2 : quietStepsSse2;
    return steps(p, to, second, atLast, last);
}
#endif

// The text as the file's bytes (Windows-1252 or UTF-8). It ends at its first NUL, which is only
// looked for where the reader looks anyway: every search stops at a NUL and moves the end there.
struct ByteText {
    const char *begin;
    const char *end;

    // The first tag wholly inside [from, to), to being at most the end.
    const char *find(const char *from, const char *to, std::string_view tag)
    {
        const qsizetype length = qsizetype(tag.size());
        const char *p = from;
#ifdef __SSE2__
        // Sixteen positions at a time: two bytes of the tag pick the candidates, a NUL stops the search.
        // Most of the text holds neither, so 64 bytes are cleared at once before any block is examined.
        const qsizetype second = 1;
        const qsizetype last = length - 2;
        const __m128i secondByte = _mm_set1_epi8(tag[second]);
        const __m128i lastByte = _mm_set1_epi8(tag[last]);
        const __m128i zero = _mm_setzero_si128();
        const auto load = [](const char *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
        const auto candidatesAt = [&](const char *at) {
            return _mm_and_si128(_mm_cmpeq_epi8(load(at + second), secondByte),
                                 _mm_cmpeq_epi8(load(at + last), lastByte));
        };
        // Examines the 16 positions from q: the tag's place, or the text's end at a NUL, or nothing.
        enum class Outcome { None, Found, Nul };
        const char *hit = nullptr;
        const auto examine = [&](const char *q) {
            unsigned candidates = unsigned(_mm_movemask_epi8(candidatesAt(q)));
            const unsigned nuls = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(load(q), zero)));
            if (nuls)
                candidates &= (1u << __builtin_ctz(nuls)) - 1;
            for (; candidates; candidates &= candidates - 1) {
                const char *at = q + __builtin_ctz(candidates);
                if (to - at >= length && std::memcmp(at, tag.data(), size_t(length)) == 0) {
                    hit = at;
                    return Outcome::Found;
                }
            }
            if (!nuls)
                return Outcome::None;
            end = q + __builtin_ctz(nuls);
            return Outcome::Nul;
        };
        for (;; p += 64) {
            p = quietSteps(p, to, tag[second], tag[last], last);
            if (to - p < last + 64)
                break;
            for (int block = 0; block < 64; block += 16) {
                const Outcome outcome = examine(p + block);
                if (outcome != Outcome::None)
                    return outcome == Outcome::Found ? hit : nullptr;
            }
        }
        for (; to - p >= last + 16; p += 16) {
            const Outcome outcome = examine(p);
            if (outcome != Outcome::None)
                return outcome == Outcome::Found ? hit : nullptr;
        }
#endif
        for (; p != to; ++p) {
            if (*p == 0) {
                end = p;
                return nullptr;
            }
            if (*p == tag[0] && to - p >= length && std::memcmp(p, tag.data(), size_t(length)) == 0)
                return p;
        }
        return nullptr;
    }
    const char *lineEnd(const char *from)
    {
        const char *p = std::find_if(from, end, [](char c) { return c == '\r' || c == '\n' || c == 0; });
        if (p != end && *p == 0)
            end = p;
        return p;
    }
    bool atEnd(const char *at)
    {
        if (at != end && *at == 0)
            end = at;
        return at == end;
    }
};

// The start of the line after the one that ends at eol (a CR LF, a lone CR or LF, or the text's end).
template <typename Text, typename Unit>
const Unit *nextLineStart(const Text &text, const Unit *eol)
{
    if (eol == text.end)
        return eol;
    if (*eol == Unit('\r') && eol + 1 != text.end && eol[1] == Unit('\n'))
        return eol + 2;
    return eol + 1;
}

// The number of lines of a text whose end is final (after a search found no tag before it): a
// break after the last line adds none.
template <typename Text>
qsizetype lineCount(Text &text)
{
    qsizetype lines = 0;
    auto line = text.begin;
    for (auto eol = text.lineEnd(line); eol != text.end; eol = text.lineEnd(line)) {
        ++lines;
        line = nextLineStart(text, eol);
    }
    return line != text.end ? lines + 1 : lines;
}

// What the reading already found of a byte text's markers: where each is (null: not found), or
// where the search for it goes on when the reading stopped looking for it.
struct KnownTags {
    const char *start = nullptr;
    const char *startSearchFrom = nullptr;
    const char *end = nullptr;
    const char *endSearchFrom = nullptr;
};

// The rules of the block over one kind of text. nameOf(after tag, line end) extracts a name.
template <typename Text, typename NameOf>
QStringList scanBlock(Text &text, NameOf nameOf, const KnownTags &known = {})
{
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(text.begin)>>;
    const Unit *startTag;
    if constexpr (std::is_same_v<Unit, char>)
        startTag = known.start ? known.start
                               : text.find(std::max(text.begin, known.startSearchFrom), text.end, StartTag);
    else
        startTag = text.find(text.begin, text.end, StartTag);
    if (!startTag)
        throw platform::ListIndexError(lineCount(text) + 1);
    const auto line = nextLineStart(text, text.lineEnd(startTag));
    if (text.atEnd(line))
        throw platform::ListIndexError(lineCount(text));

    // The line holding the first end tag after the start line is the block's last; it may hold an entry.
    const Unit *endTag;
    if constexpr (std::is_same_v<Unit, char>)
        endTag = known.end ? known.end : text.find(std::max(line, known.endSearchFrom), text.end, EndTag);
    else
        endTag = text.find(line, text.end, EndTag);
    const auto blockEnd = endTag ? text.lineEnd(endTag) : text.end;
    QStringList names;
    names.reserve(64);
    for (auto tag = text.find(line, blockEnd, EntryTag); tag;) {
        const auto name = tag + EntryTag.size();
        const auto eol = text.lineEnd(name);
        names.append(nameOf(name, eol));
        // One entry per line: go on after this one's line.
        tag = text.find(eol, blockEnd, EntryTag);
    }
    return names;
}

QString nameIn(QStringView afterTag)
{
    const QStringView candidate = afterTag.first(std::min(afterTag.size(), NameLimit));
    const qsizetype close = candidate.indexOf(QLatin1String(CloseTag.data(), qsizetype(CloseTag.size())));
    return (close < 0 ? candidate : candidate.first(close)).toString();
}

// Definition files draw their names from a few dozen: each is made once per thread and then shared,
// which saves an allocation per name and lets later steps find equal names by their shared data.
QString sharedAsciiName(std::string_view bytes)
{
    // One slot per hash value, no chains: a name whose slot another name took is simply made again.
    // A compiler knows a few hundred names at most; every reading thread keeps its own slots, so
    // they are few (with 4,096, sixteen threads kept 3.5 MB).
    struct Made {
        std::string bytes;
        QString name;
    };
    using MadeNames = std::array<Made, 1024>;
    CHIPSIFT_THREAD_CACHE(MadeNames, made);
    quint32 hash = 2166136261u; // FNV-1a: names are short, and this needs no division
    for (char c : bytes)
        hash = (hash ^ uchar(c)) * 16777619u;
    Made &slot = made[hash % made.size()];
    if (slot.bytes != bytes || slot.name.isNull())
        slot = {std::string(bytes), QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))};
    return slot.name;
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
    // No NUL comes before the line's end: a plain search will do.
    const std::string_view candidate(afterTag, size_t(limit - afterTag));
    const size_t closeAt = candidate.find(CloseTag);
    const char *close = closeAt == std::string_view::npos ? nullptr : afterTag + closeAt;
    if (isAscii(afterTag, close ? close + CloseTag.size() : limit))
        return sharedAsciiName(std::string_view(afterTag, size_t((close ? close : limit) - afterTag)));

    QByteArray tagged = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const char *tag = afterTag - EntryTag.size();
    tagged.append(tag, (afterTag + std::min<qsizetype>(eol - afterTag, NameByteLimit)) - tag);
    const QString decoded = platform::decodeText(tagged).text;
    return nameIn(QStringView(decoded).mid(qsizetype(EntryTag.size())));
}

QStringList utf16BlockNames(const QByteArray &fileBytes)
{
    const QString decoded = platform::decodeText(fileBytes).text;
    // A null string's view starts at null with size 0; the static analyser cannot see the size and
    // would scan on from null, so the empty text starts at "" instead.
    const char16_t *units = QStringView(decoded).utf16();
    if (!units)
        units = u"";
    Utf16Text text{units, units + decoded.size()};
    return scanBlock(text,
                     [](const char16_t *afterTag, const char16_t *eol) { return nameIn(QStringView(afterTag, eol)); });
}

QStringList byteBlockNames(const QByteArray &fileBytes, bool utf8, const KnownTags &known = {})
{
    const qsizetype markLength = utf8 ? 3 : 0;
    ByteText text{fileBytes.constData() + markLength, fileBytes.constData() + fileBytes.size()};
    return scanBlock(
            text, [utf8](const char *afterTag, const char *eol) { return nameInBytes(afterTag, eol, utf8); }, known);
}

} // namespace

QStringList libraryBlockNames(const QByteArray &fileBytes, const LibraryBlockEnd &found)
{
    // The markers found, and the bytes already searched for one, need no second look.
    if (found.m_utf16 || found.m_from < 0)
        return libraryBlockNames(fileBytes);
    const char *bytes = fileBytes.constData();
    KnownTags known;
    if (found.m_step == LibraryBlockEnd::Step::StartTag)
        known.startSearchFrom = bytes + found.m_from;
    else
        known.start = bytes + found.m_startTagAt;
    if (found.m_endTagAt >= 0)
        known.end = bytes + found.m_endTagAt;
    else if (found.m_step == LibraryBlockEnd::Step::EndTag)
        known.endSearchFrom = bytes + found.m_from;
    return byteBlockNames(fileBytes, platform::markedEncoding(fileBytes) == platform::TextEncoding::Utf8, known);
}

QStringList libraryBlockNames(const QByteArray &fileBytes)
{
    switch (platform::markedEncoding(fileBytes)) {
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

bool LibraryBlockEnd::reached(QByteArrayView bytes)
{
    if (m_from < 0) {
        // The mark needs three bytes to be told; a shorter file is read whole anyway.
        if (bytes.size() < 3)
            return false;
        const platform::TextEncoding encoding = platform::markedEncoding(bytes);
        m_utf16 = encoding == platform::TextEncoding::Utf16LE || encoding == platform::TextEncoding::Utf16BE;
        m_bigEndian = encoding == platform::TextEncoding::Utf16BE;
        m_from = platform::byteOrderMark(encoding).size() / (m_utf16 ? 2 : 1);
    }
    return m_utf16 ? reachedInUtf16(bytes) : reachedInBytes(bytes);
}

// UTF-16: units start after the two-byte mark, so unit i is at byte 2 i (an odd last byte is none).
bool LibraryBlockEnd::reachedInUtf16(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    const auto unitAt = [&](qsizetype i) -> char16_t {
        const uchar first = data[2 * i];
        const uchar second = data[2 * i + 1];
        return m_bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    const auto tagAt = [&](qsizetype i, std::string_view tag) {
        for (size_t k = 0; k < tag.size(); ++k) {
            if (unitAt(i + qsizetype(k)) != char16_t(uchar(tag[k])))
                return false;
        }
        return true;
    };

    while (m_from < units) {
        const char16_t unit = unitAt(m_from);
        if (unit == 0)
            return true; // the text ends here, whatever follows
        switch (m_step) {
        case Step::StartTag:
        case Step::EndTag: {
            const std::string_view tag = m_step == Step::StartTag ? StartTag : EndTag;
            if (units - m_from < qsizetype(tag.size()))
                return false; // the tag may yet come with the next read
            if (tagAt(m_from, tag)) {
                m_step = m_step == Step::StartTag ? Step::StartLineEnd : Step::EndLineEnd;
                m_from += qsizetype(tag.size());
                continue;
            }
            break;
        }
        case Step::StartLineEnd:
            if (unit == u'\r' || unit == u'\n')
                m_step = Step::EndTag;
            break;
        case Step::EndLineEnd:
            if (unit == u'\r' || unit == u'\n')
                return true;
            break;
        }
        ++m_from;
    }
    return false;
}

// Windows-1252 and UTF-8: the tags and line ends are single bytes, found with the reader's own
// search, which also stops at a NUL.
bool LibraryBlockEnd::reachedInBytes(QByteArrayView bytes)
{
    ByteText text{bytes.data(), bytes.data() + bytes.size()};
    const qsizetype size = bytes.size();
    while (m_from < size) {
        const char *from = text.begin + m_from;
        if (m_step == Step::StartTag || m_step == Step::EndTag) {
            const std::string_view tag = m_step == Step::StartTag ? StartTag : EndTag;
            const char *found = text.find(from, text.end, tag);
            if (!found) {
                // A NUL ends the text, where a later search stops again at once; a tag cut at the
                // read's end is looked for again with the next read.
                const bool endedByNul = text.end != bytes.data() + size;
                m_from = endedByNul ? text.end - text.begin : std::max(m_from, size - qsizetype(tag.size()) + 1);
                return endedByNul;
            }
            (m_step == Step::StartTag ? m_startTagAt : m_endTagAt) = found - text.begin;
            m_from = found - text.begin + qsizetype(tag.size());
            m_step = m_step == Step::StartTag ? Step::StartLineEnd : Step::EndLineEnd;
            continue;
        }
        const char *eol = text.lineEnd(from);
        if (eol == text.end) {
            m_from = text.end - text.begin;
            return text.end != bytes.data() + size;
        }
        if (m_step == Step::EndLineEnd)
            return true;
        m_step = Step::EndTag;
        m_from = eol - text.begin + 1;
    }
    return false;
}

} // namespace catalogue
