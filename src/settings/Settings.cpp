// SPDX-License-Identifier: MIT
#include "Settings.h"

#include "SimpleIniFile.h"

#include "platform/TextFile.h"
#include "platform/WinPath.h"

namespace settings {

namespace {

// The selection is kept in one section as two keys: Value holds the position and Caption the
// type's caption. completeSettings supplies only Value, while storeSelection writes both.
const QString SelectionSection = QStringLiteral("TypeSelection");
const QString SelectionKey = QStringLiteral("Value");
const QString SelectedCaptionKey = QStringLiteral("Caption");

// Reads the type's own section and key with "" as the fallback and hands the text to
// platform::configuredPath, so a missing key and an empty value both reach it as "".
QString configuredDefsDir(const TSimpleIniFile &ini, int type)
{
    return platform::configuredPath(ini.readString(settingsSectionOf(type), settingsKeyOf(type), QString()));
}

// A missing or non-numeric Value reads as 0 and a missing Caption as "", which positionToSelect
// treats as having no caption.
SavedSelection savedSelectionOf(const TSimpleIniFile &ini)
{
    return {ini.readInteger(SelectionSection, SelectionKey, 0),
            ini.readString(SelectionSection, SelectedCaptionKey, QString())};
}

} // namespace

QString settingsFilePath()
{
    return platform::changeFileExtension(platform::programFilePath(), QStringLiteral(".ini"));
}

void repairSettingsFile()
{
    platform::repairFileWrites(settingsFilePath());
}

// Only absent keys are written, so a value the user set, even an empty one, is never overwritten.
// updateFile is still called once at the end.
void completeSettings(const DefsDirArray &defaults)
{
    TSimpleIniFile ini(settingsFilePath());
    for (int i = 0; i < TypeCount; ++i) {
        if (!ini.valueExists(settingsSectionOf(i), settingsKeyOf(i)))
            ini.writeString(settingsSectionOf(i), settingsKeyOf(i), defaults[i]);
    }
    // Caption is not written here, so a file that is completed but never stored into has Value=0
    // without a caption.
    if (!ini.valueExists(SelectionSection, SelectionKey))
        ini.writeInteger(SelectionSection, SelectionKey, 0);
    ini.updateFile();
}

// The directories and the selection come from the same TSimpleIniFile object, so they are read
// from one state of the file.
SavedSelection readSettings(DefsDirArray &DefsDirs)
{
    const TSimpleIniFile ini(settingsFilePath());
    for (int i = 0; i < TypeCount; ++i)
        DefsDirs[i] = configuredDefsDir(ini, i);
    return savedSelectionOf(ini);
}

// The file is opened const and only read from. valueExists picks, per type, between the stored
// text and the default, which gives what completion followed by readSettings would give, without
// any write.
SavedSelection readSettingsAsCompleted(const QString &settingsFile, const DefsDirArray &defaults,
                                       DefsDirArray &DefsDirs)
{
    const TSimpleIniFile ini(settingsFile);
    for (int i = 0; i < TypeCount; ++i)
        DefsDirs[i] = ini.valueExists(settingsSectionOf(i), settingsKeyOf(i)) ? configuredDefsDir(ini, i) : defaults[i];
    return savedSelectionOf(ini);
}

// Each entry, empty ones included, goes through platform::expandFileNameFrom with the same folder,
// and the array is changed in place.
void resolveRelativeDefsDirs(DefsDirArray &DefsDirs, const QString &folder)
{
    for (QString &defsDir : DefsDirs)
        defsDir = platform::expandFileNameFrom(folder, defsDir);
}

SavedSelection readSavedSelection()
{
    return savedSelectionOf(TSimpleIniFile(settingsFilePath()));
}

// Worked case: before editing {0, "mP - PIC"}, after editing {2, "mP - PIC"}. The position moved
// and the caption did not, so Caption is emptied and positionToSelect falls back to 2. Value stays
// as the user wrote it.
void keepPositionChosenByHand(const SavedSelection &beforeEditing)
{
    const SavedSelection edited = readSavedSelection();
    // Nothing is written when the position is unchanged, when the caption is already empty, or
    // when the user changed the caption as well.
    if (edited.position == beforeEditing.position || edited.caption.isEmpty()
        || edited.caption != beforeEditing.caption)
        return;
    TSimpleIniFile ini(settingsFilePath());
    ini.writeString(SelectionSection, SelectedCaptionKey, QString());
}

void storeSelection(int position, const QString &caption)
{
    TSimpleIniFile ini(settingsFilePath());
    ini.writeInteger(SelectionSection, SelectionKey, position);
    ini.writeString(SelectionSection, SelectedCaptionKey, caption);
}

// Example: saved {0, "mC - PIC"} with listed {"mB - PIC", "mC - PIC"} finds the caption at 1 and
// returns 1. An empty or unlisted caption returns saved.position, which is not checked against the
// list's size here.
int positionToSelect(const SavedSelection &saved, const QStringList &listedCaptions)
{
    // indexOf looks for an exact match of the whole caption. The empty check keeps an empty
    // caption from ever being looked up.
    const qsizetype byCaption = saved.caption.isEmpty() ? -1 : listedCaptions.indexOf(saved.caption);
    return byCaption >= 0 ? int(byCaption) : saved.position;
}

} // namespace settings
