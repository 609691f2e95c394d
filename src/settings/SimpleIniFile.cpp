// SPDX-License-Identifier: MIT
#include "SimpleIniFile.h"

#include "platform/WinPath.h"

namespace settings {

namespace {

// For an empty name the file is "<current folder>\<program file's name>.ini". It is built from the
// current directory at the time of construction, not from the program's folder.
QString chosenFileName(const QString &FileName)
{
    if (!FileName.isEmpty())
        return FileName;
    return platform::withTrailingDelimiter(platform::currentDirectory())
           + platform::changeFileExtension(platform::fileNamePart(platform::programFilePath()), QStringLiteral(".ini"));
}

} // namespace

// The base class is constructed first, so FFileName copies the name the base ended up with.
TSimpleIniFile::TSimpleIniFile(const QString &FileName)
    : platform::IniFile(chosenFileName(FileName))
    , FFileName(fileName())
{
}

} // namespace settings
