// SPDX-License-Identifier: MIT
#include "SetTicks.h"

#include "platform/Collation.h"

namespace catalogue {

SetTicks ticksOfSet(const QStringList &listed, const QStringList &requirements)
{
    QStringList libraries;
    for (const QString &requirement : requirements)
        libraries.append(requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts));
    SetTicks ticks;
    for (const QString &library : listed)
        ticks.ticked.append(platform::indexOfText(libraries, library) >= 0);
    for (const QString &library : libraries) {
        if (platform::indexOfText(listed, library) < 0)
            ticks.lacking.append(library);
    }
    return ticks;
}

} // namespace catalogue
