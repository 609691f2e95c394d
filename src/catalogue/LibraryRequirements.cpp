// SPDX-License-Identifier: MIT
#include "LibraryRequirements.h"

#include "platform/Collation.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace catalogue {

namespace {

// The names with every later one that the comparison finds equal to an earlier one left out.
QStringList distinctTexts(const QStringList &names)
{
    // Each name is checked against those kept so far, and the first text of equal names stays:
    // {"A","a","B"} gives {"A","B"}.
    QStringList distinct;
    for (const QString &name : names) {
        if (platform::indexOfText(distinct, name) < 0)
            distinct.append(name);
    }
    return distinct;
}

// Whether two lists of distinct names hold the same names under the comparison, in any order.
bool sameTexts(const QStringList &a, const QStringList &b)
{
    // This relies on both lists being distinct: with equal sizes, every name of a found in b means
    // the two hold the same names.
    return a.size() == b.size() && std::all_of(a.cbegin(), a.cend(), [&b](const QString &name) {
               return platform::indexOfText(b, name) >= 0;
           });
}

} // namespace

LibraryRequirements::LibraryRequirements(const QStringList &requirements)
{
    for (const QString &requirement : requirements) {
        // Splitting drops empty parts: "A||B" gives {"A","B"}, and "|" gives no alternatives,
        // which any_of in missing never meets.
        const QStringList alternatives = distinctTexts(requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts));
        // A dropped requirement adds to neither list, so m_texts and m_alternatives stay aligned
        // by position.
        const bool named = std::any_of(
                m_alternatives.cbegin(), m_alternatives.cend(),
                [&alternatives](const QStringList &earlier) { return sameTexts(earlier, alternatives); });
        if (named)
            continue;
        m_texts.append(requirement);
        m_alternatives.append(alternatives);
    }
}

QList<qsizetype> LibraryRequirements::missing(const QStringList &libraries, qsizetype limit) const
{
    QList<qsizetype> missed;
    // The loop stops once missed holds limit + 1 entries. With limit 1 and requirements 0 and 2
    // unmet, it returns {0, 2} without looking further.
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

QStringList regroupedRequirements(const QStringList &earlier, const QStringList &ticked)
{
    // Groups are matched against ticked names by exact text, not by the locale comparison.
    const QSet<QString> tickedNames(ticked.cbegin(), ticked.cend());
    QHash<QString, QString> groupOf;
    for (const QString &requirement : earlier) {
        const QStringList alternatives = requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        const bool allTicked = std::all_of(alternatives.cbegin(), alternatives.cend(),
                                           [&tickedNames](const QString &name) { return tickedNames.contains(name); });
        // A one-name requirement, or a group with any name no longer ticked, leaves its names as
        // requirements of their own.
        if (alternatives.size() < 2 || !allTicked)
            continue;
        for (const QString &name : alternatives)
            groupOf.insert(name, alternatives.join(QLatin1Char('|')));
    }
    QStringList requirements;
    QSet<QString> placed;
    for (const QString &name : ticked) {
        // The first ticked name of a group places the whole group, and its other names find it
        // already placed: earlier {"A|B"} with ticked {"C","B","A"} gives {"C","A|B"}.
        const QString requirement = groupOf.value(name, name);
        if (!placed.contains(requirement)) {
            placed.insert(requirement);
            requirements.append(requirement);
        }
    }
    return requirements;
}

} // namespace catalogue
