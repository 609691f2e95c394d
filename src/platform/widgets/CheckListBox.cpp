// SPDX-License-Identifier: MIT
#include "CheckListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace platform {

namespace {
// Every row is ItemHeight tall, and the width comes from the base delegate. Together with
// setUniformItemSizes, this lets the view size all rows from one hint.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CheckListBox::ItemHeight};
    }
};

// Text that types into the list: printable, without Ctrl, Alt or Meta. A blank ticks the current
// item, so it never starts a word.
bool isTyping(const QKeyEvent &event)
{
    // Shift is allowed, so capital letters count as typing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}
} // namespace

CheckListBox::CheckListBox(QWidget *parent)
    : QListWidget(parent)
    , m_filterField(new QLineEdit(this))
    , m_onlyCheckedMark(new QLabel(QStringLiteral("Only ticked items (Ctrl+T shows all)"), this))
{
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    // itemChanged also fires for ticks the program sets. setChecked raises m_settingTicks around
    // its change, so clickCheck reports user changes only.
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_settingTicks)
            emit clickCheck();
    });
    connect(this, &QListWidget::itemClicked, this, &CheckListBox::itemClick);

    m_filterField->setPlaceholderText(QStringLiteral("Find (Esc closes)"));
    m_filterField->setClearButtonEnabled(true);
    m_filterField->hide();
    // Key presses in the field reach eventFilter below before the field handles them.
    m_filterField->installEventFilter(this);
    connect(m_filterField, &QLineEdit::textChanged, this, [this] { showWantedItems(); });

    m_onlyCheckedMark->setContentsMargins(3, 1, 3, 1);
    m_onlyCheckedMark->setBackgroundRole(QPalette::Window);
    m_onlyCheckedMark->setAutoFillBackground(true);
    m_onlyCheckedMark->hide();
}

QStringList CheckListBox::items() const
{
    QStringList texts;
    texts.reserve(count());
    for (int row = 0; row < count(); ++row)
        texts.append(item(row)->text());
    return texts;
}

void CheckListBox::setItems(const QStringList &texts)
{
    clear();
    for (const QString &text : texts)
        appendItem(text);
}

void CheckListBox::appendItem(const QString &text)
{
    addItem(newItem(text));
    const int row = count() - 1;
    // A new item is hidden if it fails the open filter. In the ticked-only view it is always
    // hidden, since it starts unticked.
    if (!isWanted(row))
        setRowHidden(row, true);
    // Current without being selected: it has the focus frame, as Windows gives the first item.
    if (!currentItem())
        setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QListWidgetItem *CheckListBox::newItem(const QString &text) const
{
    // The check state is set before the item joins the list, so adding it raises no itemChanged
    // and no clickCheck.
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    return entry;
}

bool CheckListBox::isChecked(int row) const
{
    return item(row)->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int row, bool checked)
{
    m_settingTicks = true;
    item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
    // Only a tick set by the program re-checks visibility here. Unticking by hand does not come
    // through this function, so such an item stays shown.
    if (m_onlyChecked)
        setRowHidden(row, !isWanted(row));
}

int CheckListBox::checkedCount() const
{
    int checked = 0;
    for (int row = 0; row < count(); ++row)
        checked += isChecked(row) ? 1 : 0;
    return checked;
}

QStringList CheckListBox::checkedItems() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            texts.append(item(row)->text());
    }
    return texts;
}

bool CheckListBox::isWanted(int row) const
{
    // An item is wanted only if it passes both narrowings: the ticked-only view and a
    // case-insensitive substring match against the field's text.
    if (m_onlyChecked && !isChecked(row))
        return false;
    // A hidden field filters nothing, whatever text it holds.
    const QString wanted = m_filterField->isHidden() ? QString() : m_filterField->text();
    return wanted.isEmpty() || item(row)->text().contains(wanted, Qt::CaseInsensitive);
}

void CheckListBox::showWantedItems()
{
    // Repaints are held back so the loop does not repaint once per row.
    setUpdatesEnabled(false);
    int firstShown = -1;
    for (int row = 0; row < count(); ++row) {
        const bool wanted = isWanted(row);
        // A row's state is changed only when it differs, which avoids needless layout work.
        if (isRowHidden(row) == wanted)
            setRowHidden(row, !wanted);
        if (wanted && firstShown < 0)
            firstShown = row;
    }
    // Space must never tick an item the user cannot see.
    if (currentRow() >= 0 && isRowHidden(currentRow()))
        setCurrentRow(firstShown);
    setUpdatesEnabled(true);
}

void CheckListBox::openFilter(const QString &text)
{
    // A closed field always takes text, even empty text. An open field keeps its text when text is
    // empty, so a second Ctrl+F keeps what was typed.
    if (m_filterField->isHidden()) {
        m_filterField->setText(text);
        m_filterField->show();
        placeBottomEdge();
    } else if (!text.isEmpty()) {
        m_filterField->setText(text);
    }
    showWantedItems();
    m_filterField->setFocus();
    // The cursor goes after the text without selecting it, so the next typed character appends
    // instead of replacing.
    m_filterField->end(false);
}

void CheckListBox::closeFilter()
{
    if (m_filterField->isHidden())
        return;
    // Focus is read before hiding, because hiding the field moves the focus away from it.
    const bool hadFocus = m_filterField->hasFocus();
    m_filterField->hide();
    // Clearing emits textChanged, which already re-filters; the explicit call below covers a field
    // that was already empty.
    m_filterField->clear();
    placeBottomEdge();
    showWantedItems();
    if (hadFocus)
        setFocus();
}

bool CheckListBox::isFilterOpen() const
{
    return !m_filterField->isHidden();
}

void CheckListBox::setOnlyChecked(bool only)
{
    // An unchanged setting returns early and emits no onlyCheckedChanged.
    if (only == m_onlyChecked)
        return;
    m_onlyChecked = only;
    m_onlyCheckedMark->setVisible(only);
    placeBottomEdge();
    showWantedItems();
    emit onlyCheckedChanged(only);
}

void CheckListBox::placeBottomEdge()
{
    // Inside the frame, below the items: the list keeps its size and place in the window. The mark
    // and the field span the items' width only, so the scroll bar beside the items never covers
    // them (the field's clear button least of all).
    const int markHeight = m_onlyCheckedMark->isHidden() ? 0 : m_onlyCheckedMark->sizeHint().height();
    const int fieldHeight = m_filterField->isHidden() ? 0 : m_filterField->sizeHint().height();
    const QMargins margins(0, 0, 0, markHeight + fieldHeight);
    // Equal margins are not set again, since a change resizes the viewport and its Resize event
    // calls back into this function.
    if (viewportMargins() != margins)
        setViewportMargins(margins);
    const QRect items = viewport()->geometry();
    // items.bottom() + 1 is the first pixel row below the items. The mark goes there, and the
    // field goes under the mark.
    m_onlyCheckedMark->setGeometry(items.left(), items.bottom() + 1, items.width(), markHeight);
    m_filterField->setGeometry(items.left(), items.bottom() + 1 + markHeight, items.width(), fieldHeight);
}

void CheckListBox::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    placeBottomEdge();
}

bool CheckListBox::viewportEvent(QEvent *event)
{
    // The items' width changes when the scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        placeBottomEdge();
    return QListWidget::viewportEvent(event);
}

QModelIndex CheckListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Qt's list counts hidden rows here (End in a filtered list went to the first item shown): Home
    // and End go to the first and the last item in view.
    if (cursorAction == MoveHome || cursorAction == MoveEnd) {
        const bool last = cursorAction == MoveEnd;
        for (int i = 0; i < count(); ++i) {
            // This walks from the last row for End and from the first row for Home, stopping at
            // the first shown row.
            const int row = last ? count() - 1 - i : i;
            if (!isRowHidden(row))
                return indexFromItem(item(row));
        }
    }
    return QListWidget::moveCursor(cursorAction, modifiers);
}

void CheckListBox::mousePressEvent(QMouseEvent *event)
{
    // The signal goes out before the base class acts, so the current item and selection have not
    // yet changed for this press.
    emit mouseDown(event->button(), event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

bool CheckListBox::startsFilterByTyping(const QString &typed)
{
    // This counts as a jump only if a jump character is remembered and the keyboard input interval
    // has not yet passed since it.
    const bool soonAfterJump = !m_lastJump.isEmpty() && m_sinceLastJump.isValid()
                               && m_sinceLastJump.elapsed() < QApplication::keyboardInputInterval();
    if (isFilterOpen() || soonAfterJump) {
        // For example, "a" followed quickly by "b" opens the filter holding "ab". With the field
        // already open, the typed text is appended to it.
        openFilter((isFilterOpen() ? m_filterField->text() : m_lastJump) + typed);
        m_lastJump.clear();
        return true;
    }
    // A first character only jumps: returning false lets the list's own keyboard search move to a
    // matching item.
    m_lastJump = typed;
    m_sinceLastJump.start();
    return false;
}

void CheckListBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        emit contextKey();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        openFilter();
        return;
    }
    if (event->key() == Qt::Key_T && event->modifiers() == Qt::ControlModifier) {
        setOnlyChecked(!m_onlyChecked);
        return;
    }
    if (event->key() == Qt::Key_Escape && isFilterOpen()) {
        closeFilter();
        return;
    }
    if (isTyping(*event)) {
        if (startsFilterByTyping(event->text()))
            return;
    } else {
        // Any key that is not typing forgets the jump, so a later letter starts fresh.
        m_lastJump.clear();
    }
    const int rowBefore = currentRow();
    QListWidget::keyPressEvent(event);
    // itemClick is emitted only when the base handler moved the current row, as arrows or a letter
    // jump do.
    if (currentRow() != rowBefore)
        emit itemClick();
}

bool CheckListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filterField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            closeFilter();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On to the items, where Space ticks the current one.
            setFocus();
            // If there is no current row, or it is hidden, the first shown row becomes current.
            // With nothing shown, the current row stays as it was.
            if (currentRow() < 0 || isRowHidden(currentRow())) {
                for (int row = 0; row < count(); ++row) {
                    if (!isRowHidden(row)) {
                        setCurrentRow(row);
                        break;
                    }
                }
            }
            // A page key moves on from there, as it does in the list.
            if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)
                keyPressEvent(const_cast<QKeyEvent *>(key));
            return true;
        default:
            break;
        }
        // Ctrl+T toggles the ticked-only view while the field has the focus, instead of reaching
        // the line edit.
        if (key->key() == Qt::Key_T && key->modifiers() == Qt::ControlModifier) {
            setOnlyChecked(!m_onlyChecked);
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}

} // namespace platform
