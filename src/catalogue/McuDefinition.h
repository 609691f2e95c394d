// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace catalogue {

// The largest definition files run to a few hundred kilobytes. A file beyond this is no definition
// file (a disk image or log that took the name), and reading it would only fill memory: it is
// refused with the file-open error.
constexpr qint64 LargestDefinitionFile = qint64(16) * 1024 * 1024;

// Reads the library names of one MCU's definition file: McuName with its extension replaced by
// ".mlk" (appended when it has none), opened relative to the current directory. Libraries is emptied
// first and stays empty when the file cannot be opened or has no line after its "<LIBRARIES>" line.
void ReadMcuLibraries(const QString &McuName, QStringList &Libraries);

// The full path of the file ReadMcuLibraries reads for McuName, as the current directory stands now.
QString definitionFilePath(const QString &McuName);
// The library names of the definition file at a full path, as ReadMcuLibraries gives them. It reads
// the current directory's state but never changes it, so threads may read files side by side.
QStringList definitionFileLibraries(const QString &fullPath);

} // namespace catalogue
