#pragma once

#include <QListWidget>
#include <QStringList>

namespace platform {

// A list of check boxes, one per text item. Its signals report only what the user does, never the
// program's own changes, so a command that sets many ticks refreshes its counter once itself.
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

signals:
    // The user changed an item's tick, with the mouse or the Space key.
    void clickCheck();
    // The user clicked an item, or moved the current item with the keyboard.
    void itemClick();
    void mouseDown(Qt::MouseButton button, const QPoint &position);
    // The user asked for the current item's context menu by key: the Menu key or Shift+F10.
    void contextKey();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QListWidgetItem *newItem(const QString &text) const;

    bool m_settingTicks = false;
};

} // namespace platform
