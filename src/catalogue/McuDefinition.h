#pragma once

#include <QString>
#include <QStringList>

// Reads the library names of one MCU's definition file: McuName with its extension replaced by
// ".mlk" (appended when it has none), opened relative to the current directory. Libraries is emptied
// first and stays empty when the file cannot be opened or has no line after its "<LIBRARIES>" line.
void ReadMcuLibraries(const QString &McuName, QStringList &Libraries);
