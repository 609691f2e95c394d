#include "LibraryMatch.h"

#include "McuDefinition.h"

#include "platform/Collation.h"

#include <algorithm>

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    QStringList libraries;
    for (const QString &mcu : tickedMcus) {
        ReadMcuLibraries(mcu, libraries);
        const bool hasAll = std::all_of(tickedLibraries.cbegin(), tickedLibraries.cend(),
                                        [&libraries](const QString &library) {
                                            return platform::indexOfText(libraries, library) >= 0;
                                        });
        if (hasAll)
            matched(mcu);
    }
}
