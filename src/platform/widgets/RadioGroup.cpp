// SPDX-License-Identifier: MIT
#include "RadioGroup.h"

#include "platform/Errors.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(4, 2, 0, 2);
    m_layout->setSpacing(0);
    // idClicked passes the id a button was added with, which addItem makes its position, so
    // userSelected gets the same index that item() and setItemIndex use.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::userSelected);
}

void RadioGroup::clearItems()
{
    // The index drops to -1 first, and each button leaves the group before it is deleted, so the
    // next addItem numbers the ids from 0 again.
    m_itemIndex = -1;
    for (QRadioButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
}

void RadioGroup::addItem(const QString &caption)
{
    auto *button = new QRadioButton(caption, this);
    m_group->addButton(button, int(m_buttons.size()));
    m_layout->addWidget(button);
    m_buttons.append(button);
}

QString RadioGroup::item(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
    return m_buttons.at(index)->text();
}

void RadioGroup::setItemIndex(int index)
{
    // An index outside the items leaves the button checked before as it is; setChecked emits no
    // click, so clicked() stays silent.
    m_itemIndex = (index >= 0 && index < count()) ? index : -1;
    if (m_itemIndex >= 0)
        m_buttons.at(m_itemIndex)->setChecked(true);
}

void RadioGroup::userSelected(int index)
{
    // A click on the button already selected emits nothing.
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    emit clicked();
}

} // namespace platform
