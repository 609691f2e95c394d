// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

namespace catalogue {

// The number beside each library of a list: how many MCUs would match if it were required too. It is
// counted over the MCUs that meet the requirements now: each has a listed library when it has a name
// equal to it by the match's membership test (locale comparison, letter case ignored, blanks
// counting). Listed names equal to each other share one count, and an MCU counts once for each.
class LibraryCounts {
public:
    explicit LibraryCounts(const QStringList &libraries);

    // One MCU that meets the requirements, with its libraries in file order.
    void addMatchingMcu(const QStringList &mcuLibraries);

    // Per listed library, in list order.
    QList<qsizetype> counts() const;

private:
    // The string list's comparison as an order: names it finds equal are one key.
    struct LocaleOrder {
        bool operator()(const QString &a, const QString &b) const;
    };
    struct Group {
        qsizetype mcus = 0;
        qsizetype lastMcu = -1; // the last MCU counted in mcus
    };
    static constexpr qsizetype NoGroup = -1;

    std::map<QString, qsizetype, LocaleOrder> m_groupOf;
    QHash<QString, qsizetype> m_groupOfText; // every text met so far, listed or not
    QList<qsizetype> m_listedGroups;         // per listed library
    QList<Group> m_groups;
    qsizetype m_mcus = 0;
};

// The counts beside a library list for the ticked MCUs, whose definition files are named by full paths
// and read with the parallel reader. The requirements are the ticked libraries, as Process takes them.
struct TickedCounts {
    struct Unreadable {
        qsizetype file; // position among the paths
        QString message;
    };
    QList<qsizetype> counts;      // per listed library; MCUs whose file could not be read are left out
    QList<Unreadable> unreadable; // in path order
    bool stopped = false;         // stopRequested answered true: the counts are incomplete
    QString failure;              // what ended the count before its end (no counts then), else empty
};
TickedCounts countTickedLibraries(const QStringList &fullPaths, const QStringList &listed,
                                  const QStringList &tickedLibraries, const std::function<bool()> &stopRequested);

// countTickedLibraries on a thread of its own, so that a window stays usable. finished runs on that
// thread once the result is there, never after a cancel. Destroying the run cancels it and waits for
// the thread, which stops after the file each reader is reading.
class TickedCountRun {
public:
    TickedCountRun(QStringList fullPaths, QStringList listed, QStringList tickedLibraries,
                   std::function<void()> finished);
    ~TickedCountRun();
    TickedCountRun(const TickedCountRun &) = delete;
    TickedCountRun &operator=(const TickedCountRun &) = delete;

    // Once finished has run.
    const TickedCounts &result() const { return m_result; }

private:
    TickedCounts m_result;
    std::atomic<bool> m_cancelled = false;
    std::jthread m_thread;
};

} // namespace catalogue
