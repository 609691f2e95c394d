#include "McuDefinition.h"

#include "LibraryBlock.h"

#include "platform/TextFile.h"
#include "platform/WinPath.h"

void ReadMcuLibraries(const QString &McuName, QStringList &Libraries)
{
    Libraries.clear();
    const QString fileName = platform::changeFileExtension(McuName, QStringLiteral(".mlk"));
    // Files are read one after another into one buffer, so the memory is allocated once.
    thread_local QByteArray bytes;
    platform::readFileBytes(fileName, bytes);
    Libraries = libraryBlockNames(bytes);
}
