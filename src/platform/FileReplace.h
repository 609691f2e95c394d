// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Makes bytes the whole content of the file at hostPath, or of a new file there, so that the file is
// never left empty or short: the new content is written and flushed to the disk before anything is
// replaced, and on any failure the old file stays as it was.
// A link is written through when it leads to a regular file; anything else but a regular file is
// refused. The file is replaced by a rename only where the new file keeps the owner, group,
// permission bits (special bits included) and the single name of the old one, and the old one has no
// ACL or other extended attribute; otherwise it is rewritten in place, after a full copy of its old
// content that is removed once the new content is on the disk.
// Returns 0, or the errno value of the failure.
int replaceFileContent(const QString &hostPath, const QByteArray &bytes);

} // namespace platform
