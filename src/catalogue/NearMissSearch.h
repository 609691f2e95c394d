// SPDX-License-Identifier: MIT
#pragma once

#include "LibraryRequirements.h"
#include "NearMisses.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace catalogue {

// One compiler type's part of a near-miss question: its MCUs and their definition files.
struct SearchSource {
    QString type; // caption
    QStringList mcus;
    QStringList files; // full Windows paths, one per MCU
    QString folder;    // the Windows path of the folder that holds them
    QString problem;   // set when the type could not be searched at all (its folder is missing)
};

// The definition files of every MCU of a Defs folder, as a source. A folder that is missing, cannot
// be listed or holds more names than one search delivers is its problem, named with the reason.
SearchSource sourceOfFolder(const QString &type, const QString &defsDir);

struct UnreadableFile {
    QString type; // empty when the search itself stopped
    QString file; // full Windows path; empty for a whole type's problem
    QString message;
};

// A near-miss question answered on a thread of its own, so that a window stays usable: the caller
// polls progress() and, once finished, takes the answers. Destroying the search cancels it and waits
// for the thread. A source whose folder can no longer be listed when one of its files fails (it
// vanished meanwhile) is reported once as that folder's problem, and its other files are not read.
class NearMissSearch {
public:
    NearMissSearch(QList<SearchSource> sources, const QStringList &requirements, qsizetype limit);
    ~NearMissSearch();
    NearMissSearch(const NearMissSearch &) = delete;
    NearMissSearch &operator=(const NearMissSearch &) = delete;

    struct Progress {
        qsizetype checked = 0; // files checked so far
        qsizetype total = 0;
        bool finished = false; // the thread is done, cancelled or not
    };
    Progress progress() const;
    // No file is handed over after this; the thread finishes soon after.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // Once finished.
    const LibraryRequirements &requirements() const { return m_required; }
    const NearMissList &answers() const { return m_answers; }
    const QList<UnreadableFile> &unreadable() const { return m_unreadable; }

private:
    void run();
    bool folderGone(const SearchSource &source);
    void searchSources();

    const QList<SearchSource> m_sources;
    const LibraryRequirements m_required;
    const qsizetype m_limit;
    qsizetype m_total = 0;
    NearMissList m_answers;
    QList<UnreadableFile> m_unreadable;
    std::atomic<qsizetype> m_checked = 0;
    std::atomic<bool> m_finished = false;
    std::atomic<bool> m_cancelled = false;
    std::jthread m_thread;
};

} // namespace catalogue
