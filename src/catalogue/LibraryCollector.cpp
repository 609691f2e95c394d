#include "LibraryCollector.h"

#include "platform/Collation.h"

#include <numeric>

void LibraryCollector::add(const QStringList &mcuLibraries)
{
    for (const QString &name : mcuLibraries) {
        // The reader shares equal names, so a few slots by data address find nearly every name
        // without hashing its text. A slot keeps its name's data alive, so while it holds it, no
        // other text can have that address. An empty slot matches nothing: every empty text,
        // and no text at all, report one and the same address.
        Recent &slot = m_recent[quintptr(name.constData()) % m_recent.size()];
        if (slot.name.isNull() || slot.name.constData() != name.constData() || slot.name.size() != name.size())
            slot = {name, formOf(name)};
        m_itemForms.push_back(slot.form);
    }
    m_mcuEnds.push_back(m_itemForms.size());
}

qsizetype LibraryCollector::formOf(const QString &name)
{
    auto found = m_formIndex.constFind(name);
    if (found == m_formIndex.constEnd()) {
        found = m_formIndex.insert(name, m_forms.size());
        m_forms.append(name);
    }
    return found.value();
}

// The locale comparison ranks the forms (the string list's sort, equal names sharing a rank).
LibraryCollector::Ranking LibraryCollector::rankForms() const
{
    QStringList ranked = m_forms;
    platform::sortTexts(ranked);
    Ranking ranking;
    ranking.rankOfForm.resize(size_t(m_forms.size()));
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        if (i == 0 || platform::compareText(ranked.at(i - 1), ranked.at(i)) != 0)
            ++ranking.rankCount;
        ranking.rankOfForm[size_t(m_formIndex.value(ranked.at(i)))] = ranking.rankCount - 1;
    }
    return ranking;
}

// The names are ordered by rank. Names of one rank keep their collection order, one of the orders
// the sort leaves open. The walk then drops every name that is exactly the one before it: forms are
// distinct texts, so that is the same form.
QStringList LibraryCollector::distinctNames(const Ranking &ranking) const
{
    std::vector<qsizetype> rankStart(size_t(ranking.rankCount) + 1, 0);
    for (qsizetype form : m_itemForms)
        ++rankStart[size_t(ranking.rankOfForm[size_t(form)]) + 1];
    std::partial_sum(rankStart.begin(), rankStart.end(), rankStart.begin());
    std::vector<qsizetype> sortedForms(m_itemForms.size());
    for (qsizetype form : m_itemForms)
        sortedForms[size_t(rankStart[size_t(ranking.rankOfForm[size_t(form)])]++)] = form;

    QStringList distinct;
    for (size_t i = 0; i < sortedForms.size(); ++i) {
        if (i == 0 || sortedForms[i] != sortedForms[i - 1])
            distinct.append(m_forms.at(sortedForms[i]));
    }
    return distinct;
}

QStringList LibraryCollector::distinct() const
{
    return distinctNames(rankForms());
}

LibraryCollector::Counted LibraryCollector::distinctCounted() const
{
    const Ranking ranking = rankForms();
    // Equal names share a rank, so an MCU has a name when it has any form of its rank.
    std::vector<qsizetype> mcusOfRank(size_t(ranking.rankCount), 0);
    std::vector<size_t> lastMcuOfRank(size_t(ranking.rankCount), 0); // 1-based, 0 for none yet
    size_t item = 0;
    for (size_t mcu = 0; mcu < m_mcuEnds.size(); ++mcu) {
        for (; item < m_mcuEnds[mcu]; ++item) {
            const auto rank = size_t(ranking.rankOfForm[size_t(m_itemForms[item])]);
            if (lastMcuOfRank[rank] != mcu + 1) {
                lastMcuOfRank[rank] = mcu + 1;
                ++mcusOfRank[rank];
            }
        }
    }

    Counted counted;
    counted.libraries = distinctNames(ranking);
    counted.mcuCounts.reserve(counted.libraries.size());
    for (const QString &name : counted.libraries)
        counted.mcuCounts.append(mcusOfRank[size_t(ranking.rankOfForm[size_t(m_formIndex.value(name))])]);
    return counted;
}
