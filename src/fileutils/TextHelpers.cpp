// SPDX-License-Identifier: MIT
#include "FileUtils.h"

#include <vector>

namespace fileutils {

namespace {

// Trimming takes away the space and every control character, nothing else.
bool isTrimmed(QChar c)
{
    // Text helpers with 1-based positions: trimming and blank tests treat every code unit up to 32
    // as space, CleanLines drops blank entries (leading, trailing or all) before trimming those
    // left, SplitAtChar cuts text at each separator that PosFrom finds, and PosFrom searches from
    // a start position, scanning for a one-character pattern and using a Horspool skip table for
    // longer ones.
    return c.unicode() <= 32;
}

QString trimLeft(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isTrimmed(text.at(start)))
        ++start;
    return text.mid(start);
}

QString trimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isTrimmed(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString trimBoth(const QString &text)
{
    return trimLeft(trimRight(text));
}

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!isTrimmed(c))
            return false;
    }
    return true;
}

} // namespace

void SplitAtChar(const QString &Text, QStringList &Pieces, QChar Separator)
{
    Pieces.clear();
    if (Text.isEmpty())
        return;
    const QString separator(Separator);
    qint32 from = 1;
    qint32 found = PosFrom(separator, Text, from);
    while (found > 0) {
        // from and found are 1-based, so the piece before a separator at found starts at index
        // from - 1 and is found - from long: "a,b" gives "a" and "b"; ",," gives three empty
        // pieces.
        Pieces.append(Text.mid(from - 1, found - from));
        from = found + 1;
        found = PosFrom(separator, Text, from);
    }
    Pieces.append(Text.mid(from - 1));
}

void CleanLines(QStringList &Lines, quint8 Options)
{
    if (Lines.isEmpty())
        return;
    if (Options & lcDropLeadingBlanks) {
        while (!Lines.isEmpty() && isBlank(Lines.first()))
            Lines.removeFirst();
    }
    if (Options & lcDropTrailingBlanks) {
        while (!Lines.isEmpty() && isBlank(Lines.last()))
            Lines.removeLast();
    }
    if (Options & lcDropBlankLines)
        Lines.removeIf(isBlank);
    if (!(Options & (lcTrim | lcTrimLeft | lcTrimRight)))
        return;
    for (QString &line : Lines) {
        if (Options & lcTrim) {
            line = trimBoth(line);
            continue;
        }
        if (Options & lcTrimLeft)
            line = trimLeft(line);
        if (Options & lcTrimRight)
            line = trimRight(line);
    }
}

qint32 PosFrom(const QString &Pattern, const QString &Text, qint32 StartPos)
{
    const qint32 m = static_cast<qint32>(Pattern.size());
    const qint32 n = static_cast<qint32>(Text.size());
    // A StartPos past the end gives 0 instead of reading beyond the text.
    if (m == 0 || n < m || StartPos > n)
        return 0;
    const char16_t *text = reinterpret_cast<const char16_t *>(Text.utf16());
    const char16_t *pattern = reinterpret_cast<const char16_t *>(Pattern.utf16());

    if (m == 1) {
        for (qint32 pos = StartPos; pos <= n; ++pos) {
            if (text[pos - 1] == pattern[0])
                return pos;
        }
        return 0;
    }

    // Horspool's skip: the distance from a code unit's rightmost occurrence in the pattern (its last
    // position left out) to the pattern's end; m for code units the pattern lacks.
    std::vector<qint32> skip(65536, m);
    // Scanning from the right, the first value a code unit gets is for its rightmost occurrence:
    // for "abca" (m 4), c gets 1, b 2, a 3, every other code unit 4.
    for (qint32 i = m - 1; i >= 1; --i) {
        qint32 &entry = skip[pattern[i - 1]];
        if (entry == m)
            entry = m - i;
    }
    const qint32 lastStart = n - m + 1;
    qint32 pos = StartPos;
    while (pos <= lastStart) {
        qint32 j = m;
        // text[pos + j - 2] is the text's code unit under pattern position j when the pattern
        // starts at 1-based pos; the comparison runs from the pattern's end leftward.
        while (j >= 1 && pattern[j - 1] == text[pos + j - 2])
            --j;
        if (j == 0)
            return pos;
        // The shift comes from the text code unit under the pattern's last position, so it never
        // passes over a possible match.
        pos += skip[text[pos + m - 2]];
    }
    return 0;
}

} // namespace fileutils
