// SPDX-License-Identifier: MIT
#include "EditorText.h"

namespace dialogs {

namespace {

// Only a-z are changed, each by the same shift to A-Z, so the folded copy has the same length as
// the original and every index in it is also an index in the original; findIgnoringAsciiCase
// relies on this to return offsets into text unchanged. A non-ASCII letter such as "é" stays
// exact.
QString foldAsciiLetters(QStringView text)
{
    QString folded = text.toString();
    for (QChar &c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return folded;
}

} // namespace

QString withCrLf(QStringView text)
{
    QString result = text.toString();
    result.replace(u'\n', QStringLiteral("\r\n"));
    return result;
}

QString withLfBreaks(QStringView text)
{
    QString result = text.toString();
    // CR LF pairs go first so each becomes a single "\n" rather than two; lone CRs are handled
    // next, for example "a\r\nb\rc" becomes "a\nb\nc".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

QChar shownCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0x0000:
        return QChar(0x2400);
    case 0x2029:
        return QChar(0x00B6);
    case 0xFDD0:
    case 0xFDD1:
        return QChar::ReplacementCharacter;
    default:
        return c;
    }
}

qsizetype crLfOffset(QStringView text, qsizetype position)
{
    // Each "\n" before the position adds one character: in "ab\ncd", position 4 gives offset 4 + 1
    // = 5.
    return position + text.first(position).count(u'\n');
}

qsizetype textPosition(QStringView text, qsizetype offset)
{
    qsizetype position = 0;
    qsizetype reached = 0;
    while (position < text.size()) {
        const qsizetype width = text[position] == u'\n' ? 2 : 1;
        // An offset that falls inside a two-wide break stops at that break, for example "ab\nc"
        // with offset 3: at position 2, 2 + 2 > 3, so the answer is 2.
        if (reached + width > offset)
            break;
        reached += width;
        ++position;
    }
    return position;
}

qsizetype findIgnoringAsciiCase(QStringView text, QStringView pattern, qsizetype from)
{
    // A start beyond the end returns -1 before any folding is done.
    if (pattern.isEmpty() || from > text.size())
        return -1;
    return foldAsciiLetters(text).indexOf(foldAsciiLetters(pattern), from);
}

} // namespace dialogs
