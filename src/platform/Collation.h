// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The string list's comparison: the user's locale (LC_ALL, LC_COLLATE, LANG), letter case ignored, like
// Windows' CompareStringW with NORM_IGNORECASE (word sort: hyphens, dashes and apostrophes are ignored at
// first, then break ties with the plain text first; the other ASCII punctuation and symbols in Windows'
// order, before the digits and letters; the scripts in one order in every locale, Latin first).
namespace platform {

// Negative, zero or positive.
int compareText(const QString &a, const QString &b);

// compareText(a, b) == 0, without building the collator when both texts are printable ASCII.
bool equalTexts(const QString &a, const QString &b);

// The string list's sort: a quicksort by compareText, not stable.
void sortTexts(QStringList &list);

// The string list's lookup: the first item equal under compareText, searched from the first; -1 if none.
qsizetype indexOfText(const QStringList &list, const QString &text);

} // namespace platform
