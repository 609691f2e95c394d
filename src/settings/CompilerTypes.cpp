// SPDX-License-Identifier: MIT
#include "CompilerTypes.h"

namespace settings {

namespace {

// The three tables give type i the language at i / 3 and the family at i % 3: type 4 is mikroBasic
// for dsPIC.
const std::array<const char *, 3> Families = {"PIC", "dsPIC", "PIC32"};
const std::array<const char *, 3> LanguageKeys = {"mP", "mB", "mC"};
const std::array<const char *, 3> LanguageNames = {"mikroPascal", "mikroBasic", "mikroC"};

DefsDirArray defsDirsUnder(const QString &root)
{
    DefsDirArray dirs;
    for (int i = 0; i < TypeCount; ++i)
        dirs[i] = root + QLatin1String(LanguageNames[i / 3]) + QLatin1String(" PRO for ")
                  + QLatin1String(Families[i % 3]) + QLatin1String("\\Defs");
    return dirs;
}

DefsDirArray captions()
{
    DefsDirArray result;
    for (int i = 0; i < TypeCount; ++i)
        result[i] = settingsKeyOf(i) + QLatin1String(" - ") + settingsSectionOf(i);
    return result;
}

} // namespace

// Built at program start from the tables above, which are defined earlier in this file and so are
// ready first.
const DefsDirArray TypeCaptions = captions();
const DefsDirArray DefaultDefsDirsPublic = defsDirsUnder(
        QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika\\"));
const DefsDirArray DefaultDefsDirsProgramFiles = defsDirsUnder(QStringLiteral("C:\\Program Files\\MikroElektronika\\"));

const DefsDirArray &defaultDefsDirs(platform::WindowsVersion version)
{
    // Major version 6 and above takes the Public Documents folders, anything lower the Program
    // Files ones.
    return version.major >= 6 ? DefaultDefsDirsPublic : DefaultDefsDirsProgramFiles;
}

QList<int> installedTypes(const DefsDirArray &defaults)
{
    QList<int> types;
    for (int type = 0; type < TypeCount; ++type) {
        if (platform::directoryExists(defaults[type]))
            types.append(type);
    }
    return types;
}

QList<int> presentTypes()
{
    return installedTypes(defaultDefsDirs(platform::windowsVersion()));
}

QString compilersFolder(const DefsDirArray &defaults)
{
    // Each default is <folder>\<compiler>\Defs.
    const QString compilerDir = platform::withoutTrailingDelimiter(platform::directoryPart(defaults[0]));
    // Two directory steps up from defaults[0]: the first drops Defs, the second the compiler's
    // folder, leaving the folder shared by all nine.
    return platform::withoutTrailingDelimiter(platform::directoryPart(compilerDir));
}

QString settingsSectionOf(int typeIndex)
{
    return QLatin1String(Families[typeIndex % 3]);
}

QString settingsKeyOf(int typeIndex)
{
    return QLatin1String(LanguageKeys[typeIndex / 3]);
}

QString DefsDirOfType(const DefsDirArray &DefsDirs, const QString &Caption)
{
    for (int i = 0; i < TypeCount; ++i) {
        // The comparison is case-sensitive, so a caption differing only in letter case finds no
        // directory.
        if (Caption == TypeCaptions[i])
            return DefsDirs[i];
    }
    return QString();
}

} // namespace settings
