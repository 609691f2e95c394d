// SPDX-License-Identifier: MIT
#pragma once

#include "DirectoryListing.h"

#include <QList>
#include <QString>

// The directory listing's names, the same on every system: the file system's upper case, the mask
// match on it, and the order NTFS lists a directory in.
namespace platform {

// Each UTF-16 unit upper-cased on its own, as the file system's upcase table does.
QString upperCaseName(const QString &text);

// Both upper-cased; "*.*" matches every name.
bool upperMaskMatches(const QString &upperName, const QString &upperMask);

struct SortedEntry {
    QString key; // upperCaseName(entry.name)
    DirectoryEntry entry;
};

// Appends the entries by key, ties broken by the exact name.
void appendInNameOrder(QList<DirectoryEntry> &result, QList<SortedEntry> &entries);

} // namespace platform
