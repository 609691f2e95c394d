// SPDX-License-Identifier: MIT
#include "NearMissSearch.h"

#include "Renewal.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

namespace catalogue {

SearchSource sourceOfFolder(const QString &type, const QString &defsDir)
{
    SearchSource source{type, {}, {}, defsDir, {}};
    if (defsDir.isEmpty() || !platform::directoryExists(defsDir)) {
        source.problem = QStringLiteral("its Defs folder does not exist: ")
                         + (defsDir.isEmpty() ? QStringLiteral("(none set)") : defsDir);
        return source;
    }
    QStringList found;
    try {
        found = findDefinitionFiles(defsDir);
    } catch (const platform::FolderListError &error) {
        source.problem = error.message();
        return source;
    } catch (const platform::RangeError &) {
        source.problem = tooManyDefinitionFiles(defsDir);
        return source;
    }
    const QString folder = platform::withTrailingDelimiter(defsDir);
    for (const QString &file : found) {
        source.mcus.append(mcuNameOf(file));
        source.files.append(folder + file);
    }
    return source;
}

NearMissSearch::NearMissSearch(QList<SearchSource> sources, const QStringList &requirements, qsizetype limit)
    : m_sources(std::move(sources))
    , m_required(requirements)
    , m_limit(limit)
{
    for (const SearchSource &source : m_sources)
        m_total += source.files.size();
    m_thread = std::jthread([this] { run(); });
}

NearMissSearch::~NearMissSearch()
{
    cancel();
}

NearMissSearch::Progress NearMissSearch::progress() const
{
    // Read finished first: once it is seen, every count before it is final.
    const bool finished = m_finished;
    return {m_checked, m_total, finished};
}

// Whether the source's folder is gone; then it is listed as the source's problem.
bool NearMissSearch::folderGone(const SearchSource &source)
{
    if (source.folder.isEmpty())
        return false;
    try {
        requireListableFolder(source.folder);
    } catch (const platform::Error &error) {
        m_unreadable.append({source.type, QString(), error.message()});
        return true;
    }
    return false;
}

void NearMissSearch::run()
{
    // Nothing may leave the thread: a reading thread that cannot start or memory that runs out ends
    // the search with its message, and the window still learns that it finished.
    try {
        searchSources();
    } catch (...) {
        m_unreadable.append({QString(), QString(),
                             QStringLiteral("The search stopped: ") + platform::messageOf(std::current_exception())});
    }
    m_finished = true;
}

void NearMissSearch::searchSources()
{
    for (const SearchSource &source : m_sources) {
        if (!source.problem.isEmpty())
            m_unreadable.append({source.type, QString(), source.problem});
        if (m_cancelled)
            break;
        checkRequirements(source.files, m_required, m_limit, [&](qsizetype index, const RequirementCheck &check) {
            if (check.error && folderGone(source))
                return false;
            if (check.error)
                m_unreadable.append({source.type, source.files.at(index), platform::messageOf(check.error)});
            else if (check.withinLimit)
                m_answers.add({source.type, source.mcus.at(index), check.missing});
            ++m_checked;
            return !m_cancelled;
        });
    }
}

} // namespace catalogue
