// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace platform {

// A list of check boxes, one per text item. Its signals report only what the user does, never the
// program's own changes, so a command that sets many ticks refreshes its counter once itself.
//
// Long lists can be narrowed for the eye only: a filter field at the list's bottom edge (Ctrl+F, or
// typing a word where a single letter jumps) and a view of the ticked items alone (Ctrl+T). Hidden
// items keep their ticks, and every member below still works on every item, hidden or not. While
// only the ticked items are shown, a line at the bottom edge says so.
class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 13;

    explicit CheckListBox(QWidget *parent = nullptr);

    QStringList items() const;
    // Replaces every item; the new items are unticked. A list with items always has a current item
    // (the first, until the user moves it), so the keyboard can tick from the start.
    void setItems(const QStringList &texts);
    void appendItem(const QString &text);

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    int checkedCount() const;
    QStringList checkedItems() const;

    // Shows the filter field holding text and gives it the focus.
    void openFilter(const QString &text = QString());
    // Hides the field and shows again every item the filter hid.
    void closeFilter();
    bool isFilterOpen() const;
    QLineEdit *filterField() const { return m_filterField; }
    // The line at the bottom edge that tells, while only the ticked items are shown, that others are hidden.
    QLabel *onlyCheckedMark() const { return m_onlyCheckedMark; }

    // Shows only the ticked items (those the filter lets through). An item the user unticks by hand
    // stays in view until the view is next narrowed, so a slip of the mouse can be undone.
    void setOnlyChecked(bool only);
    bool onlyChecked() const { return m_onlyChecked; }

signals:
    // The user changed an item's tick, with the mouse or the Space key.
    void clickCheck();
    // The user clicked an item, or moved the current item with the keyboard.
    void itemClick();
    void mouseDown(Qt::MouseButton button, const QPoint &position);
    // The user asked for the current item's context menu by key: the Menu key or Shift+F10.
    void contextKey();
    void onlyCheckedChanged(bool only);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidgetItem *newItem(const QString &text) const;
    bool isWanted(int row) const;
    void showWantedItems();
    void placeBottomEdge();
    bool startsFilterByTyping(const QString &typed);

    bool m_settingTicks = false;
    QLineEdit *m_filterField;
    QLabel *m_onlyCheckedMark;
    bool m_onlyChecked = false;
    // The last character that jumped to an item, and when: a second one soon after starts the filter.
    QString m_lastJump;
    QElapsedTimer m_sinceLastJump;
};

} // namespace platform
