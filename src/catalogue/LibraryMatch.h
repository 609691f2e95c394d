// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace catalogue {

// For each ticked MCU in order: reads its libraries and keeps it when it has every ticked library
// (letter case ignored, blanks counting), reporting each match to matched() as it is found. A file
// that cannot be read ends the run; the matches reported before it stand.
void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched);

// The match's membership test: whether the libraries hold every ticked one.
bool hasEveryLibrary(const QStringList &libraries, const QStringList &tickedLibraries);

// One MCU's libraries against the ticked ones, by the match's membership test.
struct TickedLibraryMarks {
    QList<bool> ticked;  // per library of the MCU, in its order: whether it is a ticked library
    QStringList lacking; // the ticked libraries it does not have, in ticked order
};
TickedLibraryMarks markTickedLibraries(const QStringList &libraries, const QStringList &tickedLibraries);

} // namespace catalogue
