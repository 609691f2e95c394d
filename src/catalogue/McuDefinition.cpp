#include "McuDefinition.h"

#include "LibraryBlock.h"

#include "platform/TextFile.h"
#include "platform/WinPath.h"

void ReadMcuLibraries(const QString &McuName, QStringList &Libraries)
{
    Libraries.clear();
    const QString fileName = platform::changeFileExtension(McuName, QStringLiteral(".mlk"));
    Libraries = libraryBlockNames(platform::readFileBytes(fileName));
}
