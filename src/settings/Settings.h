#pragma once

#include "CompilerTypes.h"

#include <QString>

// The settings file: the program file's path with the extension ".ini".
QString settingsFilePath();

// Writes every Defs directory key that is missing (in table order) with its default, then a missing
// selection as 0. Keys that are present stay as they are, empty values included.
void completeSettings(const DefsDirArray &defaults);

// Fills all nine Defs directories from the settings file ("" where a key is missing) and returns the
// saved selection (0 when missing or not a number).
int readSettings(DefsDirArray &DefsDirs);

// What completion followed by read-back would give, read from the settings file at settingsFile (a
// Windows path) without creating or changing it: each Defs directory as stored where its key is
// present (empty values too), else its default; returns the saved selection (0 when missing or not a
// number). A missing file gives the defaults and 0.
int readSettingsAsCompleted(const QString &settingsFile, const DefsDirArray &defaults, DefsDirArray &DefsDirs);

// Saves the selected position of the Type group.
void storeSelection(int position);
