#include "LibraryMatch.h"

#include "DefinitionReads.h"
#include "LibraryMembership.h"

#include <algorithm>
#include <vector>

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    std::vector<LibraryMembership> required(tickedLibraries.cbegin(), tickedLibraries.cend());
    readDefinitions(tickedMcus, [&](qsizetype index, const DefinitionRead &read) {
        const QStringList &libraries = read.librariesOrThrow();
        // Stops at the first ticked library the MCU lacks.
        const bool hasAll = std::all_of(required.begin(), required.end(),
                                        [&libraries](LibraryMembership &library) { return library.isIn(libraries); });
        if (hasAll)
            matched(tickedMcus.at(index));
        return true;
    });
}
