#include "Settings.h"

#include "SimpleIniFile.h"

#include "platform/WinPath.h"

namespace {

const QString SelectionSection = QStringLiteral("TypeSelection");
const QString SelectionKey = QStringLiteral("Value");

} // namespace

QString settingsFilePath()
{
    return platform::changeFileExtension(platform::programFilePath(), QStringLiteral(".ini"));
}

void completeSettings(const DefsDirArray &defaults)
{
    TSimpleIniFile ini(settingsFilePath());
    for (int i = 0; i < TypeCount; ++i) {
        if (!ini.valueExists(settingsSectionOf(i), settingsKeyOf(i)))
            ini.writeString(settingsSectionOf(i), settingsKeyOf(i), defaults[i]);
    }
    if (!ini.valueExists(SelectionSection, SelectionKey))
        ini.writeInteger(SelectionSection, SelectionKey, 0);
    ini.updateFile();
}

int readSettings(DefsDirArray &DefsDirs)
{
    const TSimpleIniFile ini(settingsFilePath());
    for (int i = 0; i < TypeCount; ++i)
        DefsDirs[i] = ini.readString(settingsSectionOf(i), settingsKeyOf(i), QString());
    return ini.readInteger(SelectionSection, SelectionKey, 0);
}

int readSettingsAsCompleted(const QString &settingsFile, const DefsDirArray &defaults, DefsDirArray &DefsDirs)
{
    const TSimpleIniFile ini(settingsFile);
    for (int i = 0; i < TypeCount; ++i) {
        DefsDirs[i] = ini.valueExists(settingsSectionOf(i), settingsKeyOf(i))
                ? ini.readString(settingsSectionOf(i), settingsKeyOf(i), QString())
                : defaults[i];
    }
    return ini.readInteger(SelectionSection, SelectionKey, 0);
}

void storeSelection(int position)
{
    TSimpleIniFile ini(settingsFilePath());
    ini.writeInteger(SelectionSection, SelectionKey, position);
}
