#include "LibraryRequirements.h"

#include <algorithm>

LibraryRequirements::LibraryRequirements(const QStringList &requirements)
    : m_texts(requirements)
{
    for (const QString &requirement : requirements) {
        std::vector<LibraryMembership> alternatives;
        for (const QString &library : requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            alternatives.emplace_back(library);
        m_alternatives.push_back(std::move(alternatives));
    }
}

QList<qsizetype> LibraryRequirements::missing(const QStringList &libraries, qsizetype limit)
{
    QList<qsizetype> missed;
    for (size_t i = 0; i < m_alternatives.size() && missed.size() <= limit; ++i) {
        auto &alternatives = m_alternatives[i];
        const bool met = std::any_of(alternatives.begin(), alternatives.end(),
                                     [&libraries](LibraryMembership &library) { return library.isIn(libraries); });
        if (!met)
            missed.append(qsizetype(i));
    }
    return missed;
}
