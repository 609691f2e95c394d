// SPDX-License-Identifier: MIT
#include "LibraryCollector.h"

#include "platform/Collation.h"

#include <algorithm>

namespace catalogue {

bool LibraryCollector::LocaleOrder::operator()(const QString &a, const QString &b) const
{
    return platform::compareText(a, b) < 0;
}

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
        collect(slot.form);
    }
    ++m_mcus;
}

QStringList LibraryCollector::distinct() const
{
    QStringList distinct;
    for (const auto &[firstForm, group] : m_groupOf) {
        for (qsizetype form : m_groups[size_t(group)].forms)
            distinct.append(m_forms[size_t(form)].text);
    }
    return distinct;
}

LibraryCollector::Counted LibraryCollector::distinctCounted() const
{
    Counted counted;
    for (const auto &[firstForm, group] : m_groupOf) {
        for (qsizetype form : m_groups[size_t(group)].forms) {
            counted.libraries.append(m_forms[size_t(form)].text);
            counted.mcuCounts.append(m_groups[size_t(group)].mcus);
        }
    }
    return counted;
}

qsizetype LibraryCollector::formOf(const QString &name)
{
    auto found = m_formIndex.constFind(name);
    if (found == m_formIndex.constEnd()) {
        const auto group = m_groupOf.try_emplace(name, qsizetype(m_groups.size())).first->second;
        if (group == qsizetype(m_groups.size()))
            m_groups.emplace_back();
        found = m_formIndex.insert(name, qsizetype(m_forms.size()));
        m_forms.push_back({name, group});
    }
    return found.value();
}

void LibraryCollector::collect(qsizetype form)
{
    Group &group = m_groups[size_t(m_forms[size_t(form)].group)];
    const QString &text = m_forms[size_t(form)].text;
    const auto place = std::lower_bound(
            group.forms.begin(), group.forms.end(), text,
            [this](qsizetype listed, const QString &name) { return m_forms[size_t(listed)].text < name; });
    if (place == group.forms.end() || *place != form)
        group.forms.insert(place, form);
    // Names of one group are equal by the membership test: the MCU has every one of them.
    if (group.lastMcu != m_mcus) {
        group.lastMcu = m_mcus;
        ++group.mcus;
    }
}

} // namespace catalogue
