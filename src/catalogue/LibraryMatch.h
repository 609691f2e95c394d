#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// For each ticked MCU in order: reads its libraries and keeps it when it has every ticked library
// (letter case ignored, blanks counting), reporting each match to matched() as it is found. A file
// that cannot be read ends the run; the matches reported before it stand.
void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched);
