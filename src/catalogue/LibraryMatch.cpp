// SPDX-License-Identifier: MIT
#include "LibraryMatch.h"

#include "DefinitionReads.h"

#include "platform/Collation.h"

#include <algorithm>

namespace catalogue {

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    // Returning true always lets the reader go on, so the callback's return value never ends the
    // run here.
    readDefinitions(tickedMcus, [&](qsizetype index, const DefinitionRead &read) {
        if (hasEveryLibrary(read.librariesOrThrow(), tickedLibraries))
            matched(tickedMcus.at(index));
        return true;
    });
}

// With no ticked libraries, all_of is true and every MCU matches.
bool hasEveryLibrary(const QStringList &libraries, const QStringList &tickedLibraries)
{
    // The string list's lookup for each ticked library, stopping at the first the MCU lacks.
    return std::all_of(tickedLibraries.cbegin(), tickedLibraries.cend(),
                       [&libraries](const QString &library) { return platform::indexOfText(libraries, library) >= 0; });
}

TickedLibraryMarks markTickedLibraries(const QStringList &libraries, const QStringList &tickedLibraries)
{
    TickedLibraryMarks marks;
    // Example: libraries {"ADC","Uart"} with ticked {"UART","SPI"} give ticked {false, true} and
    // lacking {"SPI"}.
    for (const QString &library : libraries)
        marks.ticked.append(platform::indexOfText(tickedLibraries, library) >= 0);
    for (const QString &ticked : tickedLibraries) {
        if (platform::indexOfText(libraries, ticked) < 0)
            marks.lacking.append(ticked);
    }
    return marks;
}

} // namespace catalogue
