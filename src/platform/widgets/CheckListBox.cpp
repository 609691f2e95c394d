#include "CheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace platform {

namespace {
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), CheckListBox::ItemHeight };
    }
};
} // namespace

CheckListBox::CheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_settingTicks)
            emit clickCheck();
    });
    connect(this, &QListWidget::itemClicked, this, &CheckListBox::itemClick);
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
    // Current without being selected: it has the focus frame, as Windows gives the first item.
    if (!currentItem())
        setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QListWidgetItem *CheckListBox::newItem(const QString &text) const
{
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

void CheckListBox::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

void CheckListBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        emit contextKey();
        return;
    }
    const int rowBefore = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != rowBefore)
        emit itemClick();
}

} // namespace platform
