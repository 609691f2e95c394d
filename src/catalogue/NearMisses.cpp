// SPDX-License-Identifier: MIT
#include "NearMisses.h"

#include "DefinitionReads.h"

#include <QJsonArray>

#include <algorithm>

namespace catalogue {

void checkRequirements(const QStringList &fullPaths, const LibraryRequirements &required, qsizetype limit,
                       const std::function<bool(qsizetype index, const RequirementCheck &check)> &checked)
{
    readDefinitionFiles(fullPaths, [&](qsizetype index, const DefinitionRead &read) {
        RequirementCheck check;
        check.error = read.error;
        if (!read.error) {
            // An unreadable file gets no missing list. A read file is measured, and beyond the
            // limit its list is cleared, so withinLimit false always means missing is empty: with
            // limit 1 and three missed, nothing is kept.
            check.missing = required.missing(read.libraries, limit);
            check.withinLimit = check.missing.size() <= limit;
            if (!check.withinLimit)
                check.missing.clear();
        }
        return checked(index, check);
    });
}

// An answer missing nothing is exact and the rest are near misses; each list keeps the order of
// adding.
void NearMissList::add(NearMiss answer)
{
    (answer.missing.isEmpty() ? m_exact : m_near).append(std::move(answer));
}

QList<NearMiss> NearMissList::ordered() const
{
    QList<NearMiss> nearMisses = m_near;
    // Stable, so near misses missing equally keep their added order: missing counts 2, 1, 2 in
    // that order give the 1, then the two 2s as added.
    std::stable_sort(nearMisses.begin(), nearMisses.end(),
                     [](const NearMiss &a, const NearMiss &b) { return a.missing.size() < b.missing.size(); });
    return m_exact + nearMisses;
}

Report NearMissList::report(const LibraryRequirements &required, bool severalTypes) const
{
    Report report;
    report.fields = {"type", "mcu", "missing"};
    for (const NearMiss &answer : ordered()) {
        QStringList missed;
        for (qsizetype requirement : answer.missing)
            missed.append(required.text(requirement));
        QString text = severalTypes ? answer.type + QLatin1Char('\t') + answer.mcu : answer.mcu;
        if (!missed.isEmpty())
            text += QStringLiteral("\tmissing: ") + missed.join(QStringLiteral(", "));
        // An empty type becomes JSON null rather than an empty string.
        const QJsonValue type = answer.type.isEmpty() ? QJsonValue() : QJsonValue(answer.type);
        report.rows.append({{type, answer.mcu, QJsonArray::fromStringList(missed)}, text});
    }
    return report;
}

} // namespace catalogue
