// SPDX-License-Identifier: MIT
#include "McuSelection.h"

namespace catalogue {

namespace {

// Only A-Z are lowered and other letters stay as they are, so a prefix and a name fold alike in
// any locale.
QString asciiLowerCase(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

bool isBlankOrControl(QChar c)
{
    // Code units 0 to 32: the space and every control character, tabs and line breaks included.
    return c.unicode() < 33;
}

} // namespace

QString selectionPrefix(const QString &fieldText)
{
    qsizetype first = 0;
    qsizetype last = fieldText.size();
    while (first < last && isBlankOrControl(fieldText.at(first)))
        ++first;
    // Stops at first, so a field of blanks only gives an empty prefix.
    while (last > first && isBlankOrControl(fieldText.at(last - 1)))
        --last;
    return asciiLowerCase(fieldText.mid(first, last - first));
}

bool nameStartsWithPrefix(const QString &name, const QString &prefix)
{
    return !prefix.isEmpty() && asciiLowerCase(name).startsWith(prefix);
}

} // namespace catalogue
