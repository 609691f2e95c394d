// SPDX-License-Identifier: MIT
#pragma once

#include "TextFile.h"

#include <functional>

// What every system's file reader shares once the file is open: the reasons it refuses a file, and
// the reading itself, whole or in pieces.
namespace platform {

// A pipe, a device or a socket would wait for a writer for ever, or never end.
QString notRegularFileReason();
// A file larger than any of its kind.
QString tooLargeReason(qint64 sizeLimit);

// Reads up to count bytes at data from the open file and returns how many (0 at its end); throws the
// system's FileOpenError when the read fails.
using ReadSome = std::function<qsizetype(char *data, qsizetype count)>;

// Reads the open file of fullPath from its start into bytes: straight into the array, sized by
// expectedSize (one byte more, so that the read that finds the end needs no growth), which grows only
// for a file that grows while it is read, up to sizeLimit (FileOpenError beyond). With enough, in
// pieces (the first of PieceSize bytes, each further one as large as all before it) until enough says
// so or the file ends.
void readOpenFile(const QString &fullPath, qint64 expectedSize, qint64 sizeLimit, const EnoughRead &enough,
                  QByteArray &bytes, const ReadSome &readSome);

} // namespace platform
