// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a whole-file write leaves beside its file while it runs, so that the next start (or the next
// write of that file) can tell a leftover of a killed write from anything else, and knows what to do
// with it. The names are "<file name>.<six letters or digits><suffix>"; a backup's content names the
// file it was made for and carries a checksum, so that only a whole backup is ever written back.
namespace platform {

enum class LeftoverKind { NewContent, Backup };

// A new name for a leftover of fileName (the file's name without its folder).
QString leftoverName(const QString &fileName, LeftoverKind kind);
// Whether entryName is a leftover of kind for fileName.
bool isLeftoverOf(const QString &entryName, const QString &fileName, LeftoverKind kind);

// A backup of content, the whole old content of the file at target (its host path as bytes).
QByteArray backupBytes(QByteArrayView target, QByteArrayView content);

struct BackupReading {
    enum State {
        Whole,       // content is the old file, whole: write it back
        Unfinished,  // the write was killed before the backup was whole, so the file was not yet touched
        OfOtherFile, // a whole backup of another file of the same name (in the temporary folder)
        NotOurs,     // a file of that name that this program did not write
    } state = NotOurs;
    QByteArray content;
};
BackupReading readBackup(const QByteArray &bytes, QByteArrayView target);

} // namespace platform
