// SPDX-License-Identifier: MIT
#pragma once

#include "TextFile.h"

#include <functional>

// What every system's file reader shares once the file is open: the reasons it refuses a file, and
// the reading itself, whole or its start.
namespace platform {

// A pipe, a device or a socket would wait for a writer for ever, or never end.
QString notRegularFileReason();
// A file larger than any of its kind.
QString tooLargeReason(qint64 sizeLimit);

// Reads up to count bytes at data from the open file and returns how many (0 at its end); throws the
// system's FileOpenError when the read fails.
using ReadSome = std::function<qsizetype(char *data, qsizetype count)>;

// The size of the open file; throws FileOpenError when it is no regular file or larger than its bound.
using RegularFileSize = std::function<qint64()>;

// Reads the open file of fullPath from its start into bytes, straight into the array: first
// FirstReadSize bytes (fewer mean the file has ended there), then, unless enough takes those as
// enough, the rest, sized by regularSize (one byte more, so that a file that grows while it is read
// is seen to grow), up to sizeLimit (FileOpenError beyond). A file that reads as empty, or that has
// more than the first read, is asked regularSize: a device that reads as nothing or without end, and
// a file beyond the bound, are refused there.
void readOpenFile(const QString &fullPath, qint64 sizeLimit, const EnoughRead &enough, QByteArray &bytes,
                  const ReadSome &readSome, const RegularFileSize &regularSize);

} // namespace platform
