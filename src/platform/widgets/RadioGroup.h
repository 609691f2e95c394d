// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace platform {

// A framed group of radio buttons in one column with an item index (-1: nothing selected).
// clicked() fires only when the user selects an item other than the selected one; setItemIndex
// is silent, so the program runs the click handler itself where it selects on the user's behalf.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    void clearItems();
    void addItem(const QString &caption);
    int count() const { return int(m_buttons.size()); }
    // The caption at a position; ListIndexError outside the items.
    QString item(int index) const;

    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);

signals:
    void clicked();

private:
    void userSelected(int index);

    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    int m_itemIndex = -1;
};

} // namespace platform
