#include "LibraryRequirements.h"

#include "platform/Collation.h"

#include <algorithm>

LibraryRequirements::LibraryRequirements(const QStringList &requirements)
    : m_texts(requirements)
{
    for (const QString &requirement : requirements)
        m_alternatives.append(requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts));
}

QList<qsizetype> LibraryRequirements::missing(const QStringList &libraries, qsizetype limit) const
{
    QList<qsizetype> missed;
    for (qsizetype i = 0; i < m_alternatives.size() && missed.size() <= limit; ++i) {
        const QStringList &alternatives = m_alternatives.at(i);
        const bool met = std::any_of(alternatives.cbegin(), alternatives.cend(), [&libraries](const QString &library) {
            return platform::indexOfText(libraries, library) >= 0;
        });
        if (!met)
            missed.append(i);
    }
    return missed;
}
