// SPDX-License-Identifier: MIT
#pragma once

#include "CompilerTypes.h"

#include <QString>
#include <QStringList>

namespace settings {

// The settings file: the program file's path with the extension ".ini".
QString settingsFilePath();
// Brings the settings file back to its old content where a write of it was killed half-way, and
// removes what such writes left beside it.
void repairSettingsFile();

// Writes every Defs directory key that is missing (in table order) with its default, then a missing
// selection as 0. Keys that are present stay as they are, empty values included.
void completeSettings(const DefsDirArray &defaults);

// The selected type as saved: its position among the types listed then, and its caption, which
// outlasts a compiler installed or removed since.
struct SavedSelection {
    int position = 0; // 0 when missing or not a number
    QString caption;  // "" in files saved before the caption was
};

// Fills all nine Defs directories from the settings file ("" where a key is missing) and returns the
// saved selection. A value beginning with "/" is a host path (see platform::configuredPath).
SavedSelection readSettings(DefsDirArray &DefsDirs);

// What completion followed by read-back would give, read from the settings file at settingsFile (a
// Windows path) without creating or changing it: each Defs directory as stored where its key is
// present (empty values too), else its default; returns the saved selection. A missing file gives the
// defaults and position 0.
SavedSelection readSettingsAsCompleted(const QString &settingsFile, const DefsDirArray &defaults,
                                       DefsDirArray &DefsDirs);

// Each relative Defs directory ("defs", "..\defs", "\defs", "C:defs") made full against folder, the
// folder that holds the settings file, so that a value names one folder whichever folder is current
// when it is used. Empty values stay empty.
void resolveRelativeDefsDirs(DefsDirArray &DefsDirs, const QString &folder);

// The saved selection as the settings file holds it now.
SavedSelection readSavedSelection();
// After the user edited the settings file as text: a position changed beside an unchanged caption is
// the user's own choice, so the caption, which would outweigh it, is emptied.
void keepPositionChosenByHand(const SavedSelection &beforeEditing);

// Saves the selected position of the Type group and the caption there.
void storeSelection(int position, const QString &caption);

// The position to select among the listed captions: the saved caption's when it is listed (a
// compiler installed since moves it), else the saved position.
int positionToSelect(const SavedSelection &saved, const QStringList &listedCaptions);

} // namespace settings
