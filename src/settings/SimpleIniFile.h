// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IniFile.h"

#include <QString>

namespace settings {

// The settings file class: the platform's INI file, plus the file name its constructor chose.
class TSimpleIniFile : public platform::IniFile {
public:
    // A non-empty name is used unchanged; an empty one means the program file's name with the
    // extension ".ini", in the current directory.
    explicit TSimpleIniFile(const QString &FileName);

    const QString FFileName;
};

} // namespace settings
