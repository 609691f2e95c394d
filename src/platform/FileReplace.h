// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Makes bytes the whole content of the file at hostPath, or of a new file there, so that the file is
// never left empty or short: the new content is written and flushed to the disk before anything is
// replaced, and on any failure the old file stays as it was.
// A link is written through when it leads to a regular file; anything else but a regular file is
// refused. Before anything is written, what an earlier write of the file left when it was killed is
// repaired (see repairInterruptedWrites). The file is replaced by a rename only where the new file keeps the owner,
// group, permission bits (special bits included) and the single name of the old one, and the old one has no ACL or
// other extended attribute; otherwise it is rewritten in place, after a full copy of its old content that names the
// file and is removed once the new content is on the disk. Returns 0, or the errno value of the failure.
int replaceFileContent(const QString &hostPath, const QByteArray &bytes);

// Repairs what writes of the file at hostPath left when they were killed: the old content of a whole
// backup (beside the file or in the temporary folder) is written back, then the backup is removed; a
// backup that was never finished (the file was not yet touched) and new content that never took the
// file's place are removed. What a write still at work holds (locked) is left to it, and nothing
// else is touched. Returns 0, or the errno value of a failed write-back, whose backup then stays.
int repairInterruptedWrites(const QString &hostPath);

} // namespace platform
