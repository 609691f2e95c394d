// SPDX-License-Identifier: MIT
#include "WindowChoices.h"

#include "Settings.h"
#include "SimpleIniFile.h"

namespace settings {

namespace {

const QString ToolsSection = QStringLiteral("Tools");
const QString ShowCountsKey = QStringLiteral("ShowCounts");

} // namespace

bool readShowCounts()
{
    // A missing key reads as 0, and any non-zero integer counts as shown.
    return TSimpleIniFile(settingsFilePath()).readInteger(ToolsSection, ShowCountsKey, 0) != 0;
}

void storeShowCounts(bool shown)
{
    // Stored as 1 or 0, which readShowCounts reads back as the same choice.
    TSimpleIniFile(settingsFilePath()).writeInteger(ToolsSection, ShowCountsKey, shown ? 1 : 0);
}

} // namespace settings
