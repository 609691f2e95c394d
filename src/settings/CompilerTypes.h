// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinPath.h"

#include <QList>
#include <QString>

#include <array>

namespace settings {

// The nine compiler types (three languages times three MCU families), in table order; the index is
// the same in every table.
constexpr int TypeCount = 9;
using DefsDirArray = std::array<QString, TypeCount>;

extern const DefsDirArray TypeCaptions;
extern const DefsDirArray DefaultDefsDirsPublic;       // Windows 6.0 and later
extern const DefsDirArray DefaultDefsDirsProgramFiles; // earlier Windows

// The default Defs directories for the given Windows version.
const DefsDirArray &defaultDefsDirs(platform::WindowsVersion version);

// The types that are installed, in table order: those whose directory in `defaults` exists.
QList<int> installedTypes(const DefsDirArray &defaults);
// The types the program lists: those installed under the defaults of the running Windows. Every
// program and tool that asks which compilers are installed asks this.
QList<int> presentTypes();

// The folder that holds every default Defs directory of `defaults`, where the program looks for the
// compilers: "C:\Users\Public\Documents\MikroElektronika" for Windows 6.0 and later.
QString compilersFolder(const DefsDirArray &defaults);

// Where a type's Defs directory lives in the settings file: the section names the MCU family,
// the key the language.
QString settingsSectionOf(int typeIndex);
QString settingsKeyOf(int typeIndex);

// The configured Defs directory of the type whose caption equals Caption exactly; "" if none does.
QString DefsDirOfType(const DefsDirArray &DefsDirs, const QString &Caption);

} // namespace settings
