// SPDX-License-Identifier: MIT
#include "SetTicks.h"

namespace catalogue {

TickedLibraryMarks ticksOfSet(const QStringList &listed, const QStringList &requirements)
{
    QStringList libraries;
    // Each alternative of a group becomes its own library: "A|B" gives A and B, and the empty part
    // of "A||B" is dropped.
    for (const QString &requirement : requirements)
        libraries.append(requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts));
    return markTickedLibraries(listed, libraries);
}

} // namespace catalogue
