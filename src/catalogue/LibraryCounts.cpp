// SPDX-License-Identifier: MIT
#include "LibraryCounts.h"

#include "DefinitionReads.h"
#include "LibraryMatch.h"

#include "platform/Collation.h"
#include "platform/Errors.h"

namespace catalogue {

bool LibraryCounts::LocaleOrder::operator()(const QString &a, const QString &b) const
{
    return platform::compareText(a, b) < 0;
}

LibraryCounts::LibraryCounts(const QStringList &libraries)
{
    for (const QString &library : libraries) {
        // A new name gets the next group index, and a group is appended for it. A name equal to an
        // earlier listed one gets that group, so both show one count: {"Uart","SPI","UART"} gives
        // groups 0, 1, 0.
        const qsizetype group = m_groupOf.try_emplace(library, m_groups.size()).first->second;
        if (group == m_groups.size())
            m_groups.append(Group{});
        m_listedGroups.append(group);
    }
}

void LibraryCounts::addMatchingMcu(const QStringList &mcuLibraries)
{
    for (const QString &name : mcuLibraries) {
        // An MCU's names repeat across the files, so each text is looked up in the locale order once.
        auto known = m_groupOfText.constFind(name);
        // m_groupOf is searched by the locale order only for a text not met before. The answer is
        // cached by exact text, and unlisted texts are cached as NoGroup so later MCUs skip them.
        if (known == m_groupOfText.constEnd()) {
            const auto listed = m_groupOf.find(name);
            known = m_groupOfText.insert(name, listed == m_groupOf.end() ? NoGroup : listed->second);
        }
        if (known.value() == NoGroup)
            continue;
        Group &group = m_groups[known.value()];
        // m_mcus is this MCU's number until the increment below, so two names of one group in one
        // MCU raise the count once.
        if (group.lastMcu != m_mcus) {
            group.lastMcu = m_mcus;
            ++group.mcus;
        }
    }
    ++m_mcus;
}

QList<qsizetype> LibraryCounts::counts() const
{
    QList<qsizetype> counts;
    counts.reserve(m_listedGroups.size());
    for (qsizetype group : m_listedGroups)
        counts.append(m_groups.at(group).mcus);
    return counts;
}

TickedCounts countTickedLibraries(const QStringList &fullPaths, const QStringList &listed,
                                  const QStringList &tickedLibraries, const std::function<bool()> &stopRequested)
{
    TickedCounts result;
    LibraryCounts counts(listed);
    // Returning false stops the reader. Counts are still taken after a stop, with stopped set.
    // Unreadable files are listed by index and never counted.
    readDefinitionFiles(fullPaths, [&](qsizetype index, const DefinitionRead &read) {
        if (stopRequested()) {
            result.stopped = true;
            return false;
        }
        if (read.error)
            result.unreadable.append({index, platform::messageOf(read.error)});
        else if (hasEveryLibrary(read.libraries, tickedLibraries))
            counts.addMatchingMcu(read.libraries);
        return true;
    });
    result.counts = counts.counts();
    return result;
}

TickedCountRun::TickedCountRun(QStringList fullPaths, QStringList listed, QStringList tickedLibraries,
                               std::function<void()> finished)
    : m_thread([this, fullPaths = std::move(fullPaths), listed = std::move(listed),
                tickedLibraries = std::move(tickedLibraries), finished = std::move(finished)] {
        // Nothing may leave the thread: a reader that cannot start or memory that runs out ends the
        // count with its message, as an unreadable file ends with its own.
        try {
            m_result = countTickedLibraries(fullPaths, listed, tickedLibraries, [this] { return m_cancelled.load(); });
        } catch (...) {
            // The result is reset so that a failure carries no partial counts.
            m_result = TickedCounts{};
            m_result.failure = platform::messageOf(std::current_exception());
        }
        if (!m_result.stopped && !m_cancelled)
            finished();
    })
{
}

TickedCountRun::~TickedCountRun()
{
    // The flag is set before the jthread member's destructor joins, so the count stops at its next
    // check.
    m_cancelled = true;
}

} // namespace catalogue
