// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace platform {

namespace FileAttribute {
constexpr qint32 ReadOnly = 0x01;
constexpr qint32 Hidden = 0x02;
constexpr qint32 System = 0x04;
constexpr qint32 VolumeLabel = 0x08;
constexpr qint32 Directory = 0x10;
constexpr qint32 Archive = 0x20;
} // namespace FileAttribute

struct DirectoryEntry {
    QString name;      // as stored on disk
    qint32 attributes; // Directory or Archive, plus ReadOnly without any write bit, Hidden for a ".name"
    qint64 size;
    qint32 dosTime; // last write, local time: date in the high 16 bits, time in the low 16
};

// The entries of the pattern's directory part whose names match its file-name part, as Windows
// matches them ("*", "?", letter case ignored, "*.*" every name). "." and ".." come first (not at a
// drive root), then the entries by name ignoring letter case, ties broken exactly. A missing or
// unreadable directory lists nothing.
QList<DirectoryEntry> listDirectory(const QString &windowsPattern);

// Why the host directory cannot be listed (the system's reason); empty when it can. The listing
// itself lists nothing for such a directory, as Windows' search does; a caller that must tell an
// empty folder from one it may not read asks here.
QString listingFailure(const QString &hostDirectory);

// Whether a name matches a mask of the directory listing.
bool listingMaskMatches(const QString &name, const QString &mask);

} // namespace platform
