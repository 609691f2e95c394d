// SPDX-License-Identifier: MIT
#include "ListingNames.h"

#include <algorithm>

namespace platform {

QString upperCaseName(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Names are nearly all ASCII, which needs no table.
        const char16_t unit = c.unicode();
        // ASCII lower-case letters move by the fixed distance from 'a' to 'A', so 'q' (0x71)
        // becomes 'Q' (0x51). Other units below 0x80, such as digits, '.' or '_', are left as they
        // are.
        if (unit >= u'a' && unit <= u'z')
            c = QChar(unit - (u'a' - u'A'));
        else if (unit >= 0x80)
            c = c.toUpper();
    }
    return result;
}

namespace {

// Both upper-cased. "*" any run, "?" one character; a failed "*" retries one character further.
bool wildcardMatches(QStringView name, QStringView mask)
{
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        // A '*' records its place in the mask and how far the name had got, so a later mismatch
        // can return to it instead of failing.
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            // Backtrack: the last '*' takes one more character of the name. Example: name "AB.C",
            // mask "*.C". The '.' fails against 'A' and then 'B', the star swallows both, then
            // ".C" matches.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // With the name used up, only trailing '*'s may remain, each matching an empty run: "A*"
    // matches "A", "A?" does not.
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

} // namespace

bool upperMaskMatches(const QString &upperName, const QString &upperMask)
{
    // The special case is needed because the plain rule would demand a '.', and a name without
    // one, such as "README", would not match "*.*".
    return upperMask == QLatin1String("*.*") || wildcardMatches(upperName, upperMask);
}

void appendInNameOrder(QList<DirectoryEntry> &result, QList<SortedEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const SortedEntry &a, const SortedEntry &b) {
        // Names that differ only in case, like "a.txt" and "A.TXT", share a key. They fall back to
        // the exact name, where "A.TXT" comes first since 'A' (0x41) is below 'a' (0x61).
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : a.entry.name < b.entry.name;
    });
    result.reserve(result.size() + entries.size());
    // Each entry is moved into result, so entries holds moved-from values afterwards.
    for (SortedEntry &item : entries)
        result.append(std::move(item.entry));
}

bool listingMaskMatches(const QString &name, const QString &mask)
{
    // Both sides are upper-cased first, so letter case never matters: "readme.TXT" matches
    // "*.txt".
    return upperMaskMatches(upperCaseName(name), upperCaseName(mask));
}

} // namespace platform
