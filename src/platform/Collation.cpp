// SPDX-License-Identifier: MIT
#include "Collation.h"

#include <QLocale>
#include <QVarLengthArray>

#include <unicode/ucol.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace {

// Windows orders the ASCII punctuation and symbols thus, all before the digits; "'" and "-" are left
// out because they take no part in the first comparison (word sort).
const char16_t PunctuationOrder[] =
        u"&[before 1]0 < ' ' < '!' < '\"' < '#' < '$' < '%' < '&' < '(' < ')' < '*' < ',' < '.' < '/'"
        u" < ':' < ';' < '?' < '@' < '[' < '\\' < ']' < '^' < '_' < '`' < '{' < '|' < '}' < '~'"
        u" < '+' < '<' < '=' < '>'";

// Where Windows' table differs from ICU's in every locale: dotless i and capital dotted I are accented
// forms of i, sharp s is ss, and the prolonged sound mark, in either width, sorts after every letter.
const char16_t WindowsLetters[] = u"&i << \u0131 << \u0130 &ss = \u00DF"
                                  u" &[before 1][first trailing] < \u30FC = \uFF70";

// The hiragana of a katakana, 0 if it has none.
char16_t hiraganaOf(char16_t katakana)
{
    const char16_t hiragana = katakana - (u'\u30A1' - u'\u3041');
    return hiragana >= u'\u3041' && hiragana <= u'\u3096' ? hiragana : 0;
}

// Windows orders the forms of one kana by size, then width and type: small half-width katakana, small
// katakana, small hiragana, then half-width katakana, katakana, hiragana; ICU has hiragana first. A
// half-width kana with a half-width (semi-)voiced sound mark comes after the other voiced forms.
std::u16string kanaOrder()
{
    std::u16string rules;
    std::map<char16_t, char16_t> halfWidthOf;
    for (char16_t halfWidth = u'\uFF66'; halfWidth <= u'\uFF9D'; ++halfWidth) {
        const QString katakana = QChar(halfWidth).decomposition();
        // Only the letters: the prolonged sound mark has its own place.
        if (katakana.size() != 1 || katakana.at(0) < u'\u30A1' || katakana.at(0) > u'\u30FA')
            continue;
        halfWidthOf[katakana.at(0).unicode()] = halfWidth;
        rules += u" &";
        rules += halfWidth;
        rules += u" <<< ";
        rules += katakana.at(0).unicode();
        if (const char16_t hiragana = hiraganaOf(katakana.at(0).unicode())) {
            rules += u" <<< ";
            rules += hiragana;
        }
    }
    for (char16_t voiced = u'\u30A1'; voiced <= u'\u30FA'; ++voiced) {
        const QString parts = QChar(voiced).decomposition();
        if (parts.size() != 2 || !halfWidthOf.contains(parts.at(0).unicode()))
            continue;
        const char16_t mark = parts.at(1) == u'\u3099' ? u'\uFF9E' : parts.at(1) == u'\u309A' ? u'\uFF9F' : 0;
        if (!mark)
            continue;
        const char16_t hiragana = hiraganaOf(voiced);
        rules += u" &";
        rules += hiragana ? hiragana : voiced;
        rules += u" <<< ";
        rules += halfWidthOf[parts.at(0).unicode()];
        rules += mark;
    }
    return rules;
}

// Japanese and Chinese take their kana and accented Latin letters from private tailorings of ICU's
// (full-width letters equal to the others, pinyin tones), which Windows does not share; the order of
// their ideographs stays.
void dropPrivateImports(std::u16string &rules)
{
    static constexpr std::u16string_view Import = u"[import ";
    auto start = rules.find(Import);
    while (start != std::u16string::npos) {
        const auto end = rules.find(u']', start);
        if (end == std::u16string::npos)
            return;
        if (std::u16string_view(rules).substr(start, end - start).find(u"-private-") != std::u16string_view::npos)
            rules.erase(start, end + 1 - start);
        else
            start = end;
        start = rules.find(Import, start);
    }
}

struct CollatorDeleter {
    void operator()(UCollator *collator) const { ucol_close(collator); }
};
using CollatorPointer = std::unique_ptr<UCollator, CollatorDeleter>;

QByteArray localeName()
{
    // The locale the user chose for collation: LC_ALL, else LC_COLLATE, else LANG. A C or POSIX
    // environment has no collation of its own; Windows would use English.
    QLocale locale = QLocale::system().collation();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.name().toLatin1();
}

// The user's locale with the punctuation in Windows' order, every level counted up to the fourth (where
// Japanese tells katakana from hiragana): the texts it compares are case-folded already, so accents,
// width, kana type and the like count while letter case does not.
CollatorPointer makeCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    const CollatorPointer base(ucol_open(localeName().constData(), &status));
    std::u16string rules;
    if (U_SUCCESS(status)) {
        int32_t length = 0;
        const UChar *tailoring = ucol_getRules(base.get(), &length);
        rules.assign(tailoring, tailoring + length);
        dropPrivateImports(rules);
    }
    rules += WindowsLetters;
    rules += kanaOrder();
    rules += PunctuationOrder;
    status = U_ZERO_ERROR;
    CollatorPointer made(
            ucol_openRules(rules.data(), int32_t(rules.size()), UCOL_DEFAULT, UCOL_QUATERNARY, nullptr, &status));
    // Windows keeps one order of the scripts in every locale: Latin before Greek and Cyrillic.
    if (U_SUCCESS(status)) {
        const int32_t noReordering = UCOL_REORDER_CODE_NONE;
        ucol_setReorderCodes(made.get(), &noReordering, 1, &status);
    }
    if (U_FAILURE(status)) {
        // A locale whose own rules do not combine with ours still gets the punctuation order.
        status = U_ZERO_ERROR;
        made.reset(ucol_openRules(PunctuationOrder, -1, UCOL_DEFAULT, UCOL_QUATERNARY, nullptr, &status));
    }
    return made;
}

// Shared by all threads: ICU's comparison does not change the collator.
const UCollator *collator()
{
    static const CollatorPointer instance = makeCollator();
    return instance.get();
}

// The hyphens, dashes and apostrophes Windows' word sort leaves out of the first comparison, in its
// order for breaking ties (a rank each; 0 for every other character).
int wordSortRank(char16_t c)
{
    switch (c) {
    case u'\'':
        return 1;
    case u'\uFF07':
        return 2;
    case u'-':
    case u'\uFE63':
        return 3;
    case u'\uFF0D':
        return 4;
    case u'\u2212':
        return 5;
    case u'\u2010':
        return 6;
    case u'\u058A':
        return 7;
    case u'\u2011':
        return 8;
    case u'\u2027':
        return 9;
    case u'\u2043':
        return 10;
    case u'\u2012':
        return 11;
    case u'\u2013':
        return 12;
    case u'\uFE32':
        return 13;
    case u'\u2014':
    case u'\uFE58':
        return 14;
    case u'\uFE31':
        return 15;
    case u'\u2015':
        return 16;
    case u'\u301C':
        return 17;
    case u'\u02BB':
        return 18;
    case u'\u02BC':
        return 19;
    default:
        return 0;
    }
}

bool isWordSortIgnored(char16_t c)
{
    return wordSortRank(c) != 0;
}

using Buffer = QVarLengthArray<char16_t, 128>;

// The text case-folded, without the hyphens and apostrophes of the word sort.
void appendComparable(QStringView text, Buffer &out)
{
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isWordSortIgnored(c))
            continue;
        if (c < 0x80) {
            // Windows takes "ch", "Ch" and "CH" as one letter where the locale has it, but not "cH",
            // which case folding would turn into one: the grapheme joiner keeps its two letters apart.
            if (c == u'H' && !out.isEmpty() && out.back() == u'c' && text[i - 1] == u'c')
                out.append(u'\u034F');
            out.append(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        const char32_t folded = QChar::toCaseFolded(code);
        if (QChar::requiresSurrogates(folded)) {
            out.append(QChar::highSurrogate(folded));
            out.append(QChar::lowSurrogate(folded));
        } else {
            out.append(char16_t(folded));
        }
    }
}

// Where the rest is equal, the hyphens and apostrophes decide as they stand at the end of Windows' sort
// key: each as its position, then its rank, in turn; a text that runs out of them first comes first,
// so the plain name precedes "co-op" and "can't".
int compareIgnored(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (true) {
        while (i < a.size() && !isWordSortIgnored(a[i].unicode()))
            ++i;
        while (j < b.size() && !isWordSortIgnored(b[j].unicode()))
            ++j;
        const bool moreA = i < a.size();
        const bool moreB = j < b.size();
        if (!moreA || !moreB)
            return int(moreA) - int(moreB);
        if (i != j)
            return i < j ? -1 : 1;
        const int rankA = wordSortRank(a[i].unicode());
        const int rankB = wordSortRank(b[j].unicode());
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
        ++i;
        ++j;
    }
}

bool isPrintableAscii(const Buffer &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](char16_t c) { return c >= 0x20 && c < 0x7F; });
}

// Printable ASCII without the word sort's hyphens and apostrophes, and without a "cH" (see
// appendComparable): its comparable form is its ASCII lower case, and each of those characters has
// a weight of its own, so two such texts are equal exactly when they are equal ignoring ASCII case.
bool isPlainAsciiWord(QStringView text)
{
    char16_t previous = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c < 0x20 || c >= 0x7F || c == u'\'' || c == u'-' || (c == u'H' && previous == u'c'))
            return false;
        previous = c;
    }
    return true;
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    Buffer comparableA;
    Buffer comparableB;
    appendComparable(a, comparableA);
    appendComparable(b, comparableB);
    const UCollationResult result = ucol_strcoll(collator(), comparableA.constData(), int32_t(comparableA.size()),
                                                 comparableB.constData(), int32_t(comparableB.size()));
    if (result != UCOL_EQUAL)
        return result;
    return compareIgnored(a, b);
}

bool equalTexts(const QString &a, const QString &b)
{
    // Library names are nearly always such words, and are compared by the ten thousand in a match.
    if (isPlainAsciiWord(a) && isPlainAsciiWord(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    Buffer comparableA;
    Buffer comparableB;
    appendComparable(a, comparableA);
    appendComparable(b, comparableB);
    const bool sameComparable = std::equal(comparableA.cbegin(), comparableA.cend(), comparableB.cbegin(),
                                           comparableB.cend());
    if (sameComparable)
        return compareIgnored(a, b) == 0;
    // Each printable ASCII character has a weight of its own, so two such texts that differ once
    // case-folded differ; the collator, costly to build, is needed only for the rest.
    if (isPrintableAscii(comparableA) && isPrintableAscii(comparableB))
        return false;
    return ucol_strcoll(collator(), comparableA.constData(), int32_t(comparableA.size()), comparableB.constData(),
                        int32_t(comparableB.size()))
                   == UCOL_EQUAL
           && compareIgnored(a, b) == 0;
}

} // namespace platform
