// SPDX-License-Identifier: MIT
#include "LibraryCountsView.h"

#include "catalogue/LibraryCounts.h"
#include "catalogue/McuDefinition.h"
#include "platform/widgets/CheckListBox.h"

#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace app {

// A single ellipsis character, shown in place of every number until the running count is taken.
const QString LibraryCountsView::CountingMark = QStringLiteral("\u2026");

namespace {

constexpr int CountMargin = 3;

// Paints the item as the list does, then its count at the right edge.
class CountDelegate : public QStyledItemDelegate {
public:
    CountDelegate(const LibraryCountsView &view, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_view(&view)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // m_view is a QPointer: once the view is destroyed it reads null, and the row is painted
        // without a count instead of calling into a freed object.
        const QString count = m_view ? m_view->countText(index.row()) : QString();
        if (count.isEmpty())
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Drawn after the base paint, so the number lies over the item, right-aligned in the row's
        // rectangle and CountMargin pixels in from its right edge.
        painter->drawText(option.rect.adjusted(0, 0, -CountMargin, 0), Qt::AlignRight | Qt::AlignVCenter, count);
        painter->restore();
    }

private:
    QPointer<const LibraryCountsView> m_view; // the view goes before the list
};

} // namespace

LibraryCountsView::LibraryCountsView(platform::CheckListBox &mcus, platform::CheckListBox &libraries, QObject *parent)
    : QObject(parent)
    , m_mcus(mcus)
    , m_libraries(libraries)
{
    // The list is the delegate's parent, so the list owns and deletes it; the delegate may outlive
    // this view, which is why it holds a QPointer.
    m_libraries.setItemDelegate(new CountDelegate(*this, &m_libraries));
    // With a single shot and a zero interval, every countAgain in one pass of the event loop
    // restarts the same timer, so a burst of tick changes leads to only one startCount.
    m_startSoon.setSingleShot(true);
    m_startSoon.setInterval(0);
    connect(&m_startSoon, &QTimer::timeout, this, &LibraryCountsView::startCount);
    // Every change of a tick or an item, by the user or by a command, in either list.
    for (const platform::CheckListBox *list : {&m_mcus, &m_libraries}) {
        const QAbstractItemModel *model = list->model();
        connect(model, &QAbstractItemModel::dataChanged, this, &LibraryCountsView::countAgain);
        connect(model, &QAbstractItemModel::rowsInserted, this, &LibraryCountsView::countAgain);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LibraryCountsView::countAgain);
        connect(model, &QAbstractItemModel::modelReset, this, &LibraryCountsView::countAgain);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LibraryCountsView::countAgain);
    }
}

LibraryCountsView::~LibraryCountsView() = default;

void LibraryCountsView::setShown(bool shown)
{
    m_shown = shown;
    if (shown) {
        countAgain();
        return;
    }
    // Hiding drops the running count without changing the generation; a takeCounts already queued
    // then finds m_run null and returns.
    m_startSoon.stop();
    m_run.reset();
    m_counting = false;
    m_libraries.setToolTip(QString());
    m_libraries.viewport()->update();
}

QString LibraryCountsView::countText(int row) const
{
    if (!m_shown)
        return QString();
    if (m_counting)
        return CountingMark;
    // After a failed count m_counts can be shorter than the list, so rows past its end show
    // nothing.
    if (row >= m_counts.size()) // the count failed: no number is better than a wrong one
        return QString();
    return QString::number(m_counts.at(row));
}

void LibraryCountsView::countAgain()
{
    if (!m_shown)
        return;
    // Each change gets a new generation, so a result queued for an earlier request is ignored in
    // takeCounts.
    ++m_generation;
    m_counting = true;
    m_libraries.viewport()->update();
    m_startSoon.start();
}

void LibraryCountsView::startCount()
{
    // Paths now, on this thread: the current directory is the selected type's Defs folder.
    m_countedMcus = m_mcus.checkedItems();
    QStringList paths;
    for (const QString &mcu : m_countedMcus)
        paths.append(catalogue::definitionFilePath(mcu));
    // The generation is captured by value, and the callback is queued onto this object's thread,
    // where takeCounts compares it with the newest request.
    const quint64 generation = m_generation;
    // The previous run is destroyed before the new one is made, so two runs never exist side by
    // side.
    m_run.reset();
    m_run = std::make_unique<catalogue::TickedCountRun>(
            paths, m_libraries.items(), m_libraries.checkedItems(), [this, generation] {
                QMetaObject::invokeMethod(
                        this, [this, generation] { takeCounts(generation); }, Qt::QueuedConnection);
            });
}

void LibraryCountsView::takeCounts(quint64 generation)
{
    // This drops a result that is stale, or that arrives after hiding has reset m_run.
    if (generation != m_generation || !m_run)
        return;
    const catalogue::TickedCounts &result = m_run->result();
    m_counts = result.counts;
    m_counting = false;
    QStringList unreadable;
    for (const catalogue::TickedCounts::Unreadable &file : result.unreadable)
        unreadable.append(QStringLiteral("%1: %2").arg(m_countedMcus.at(file.file), file.message));
    // A general failure takes precedence over the list of unreadable files; with neither, the
    // tooltip is cleared.
    if (!result.failure.isEmpty())
        m_libraries.setToolTip(QStringLiteral("Not counted: ") + result.failure);
    else
        m_libraries.setToolTip(unreadable.isEmpty() ? QString()
                                                    : QStringLiteral("Not counted, the file cannot be read:\n")
                                                              + unreadable.join(QLatin1Char('\n')));
    m_libraries.viewport()->update();
    emit counted();
}

} // namespace app
