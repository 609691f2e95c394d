// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

namespace catalogue {
class TickedCountRun;
} // namespace catalogue

namespace platform {
class CheckListBox;
} // namespace platform

namespace app {

// "Show Counts": beside each library of the library list, a number painted at the right edge of its
// row (never part of its text): how many of the ticked MCUs have every ticked library and that one.
// After every change of either list the numbers are counted again on a thread of their own; until
// the new ones are there, each row shows that it is being counted. MCUs whose definition file cannot
// be read are named in the library list's tooltip.
class LibraryCountsView : public QObject {
    Q_OBJECT

public:
    LibraryCountsView(platform::CheckListBox &mcus, platform::CheckListBox &libraries, QObject *parent = nullptr);
    ~LibraryCountsView() override;

    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // What the row shows: its count, CountingMark while it is being counted, nothing while hidden.
    QString countText(int row) const;
    static const QString CountingMark;

signals:
    // New counts are shown.
    void counted();

private:
    void countAgain();
    void startCount();
    void takeCounts(quint64 generation);

    platform::CheckListBox &m_mcus;
    platform::CheckListBox &m_libraries;
    bool m_shown = false;
    bool m_counting = false;
    QList<qsizetype> m_counts;
    QStringList m_countedMcus; // the ticked MCUs of the running count, to name the unreadable ones
    QTimer m_startSoon;        // one count after a burst of changes
    quint64 m_generation = 0;
    std::unique_ptr<catalogue::TickedCountRun> m_run;
};

} // namespace app
