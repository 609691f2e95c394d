#include "LibraryMatch.h"

#include "LibraryMembership.h"
#include "McuDefinition.h"

#include <algorithm>
#include <vector>

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    std::vector<LibraryMembership> required(tickedLibraries.cbegin(), tickedLibraries.cend());
    QStringList libraries;
    for (const QString &mcu : tickedMcus) {
        ReadMcuLibraries(mcu, libraries);
        // Stops at the first ticked library the MCU lacks.
        const bool hasAll = std::all_of(required.begin(), required.end(),
                                        [&libraries](LibraryMembership &library) { return library.isIn(libraries); });
        if (hasAll)
            matched(mcu);
    }
}
