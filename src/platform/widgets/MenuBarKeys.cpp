// SPDX-License-Identifier: MIT
#include "MenuBarKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

namespace platform {

namespace {

// F10 gives the menu bar the focus with its first item highlighted, as a lone Alt does (the menu
// bar's own way in, which Qt keeps to real key presses); Enter then chooses the item. F10 again, or
// Escape, leaves it, and the focus goes back where it was, as it does after an item was chosen.
class F10MenuBar : public QObject {
public:
    F10MenuBar(QMainWindow &window)
        : QObject(&window)
        , m_menuBar(*window.menuBar())
    {
        auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
        connect(f10, &QShortcut::activated, this, [this] { m_menuBar.hasFocus() ? leave() : enter(); });
        connect(&m_menuBar, &QMenuBar::triggered, this, [this] { giveFocusBack(); });
        m_menuBar.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && m_returnTo) {
            leave();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void enter()
    {
        if (m_menuBar.actions().isEmpty())
            return;
        m_returnTo = QApplication::focusWidget();
        m_menuBar.setFocus(Qt::MenuBarFocusReason);
        m_menuBar.setActiveAction(m_menuBar.actions().first());
    }

    void leave()
    {
        m_menuBar.setActiveAction(nullptr);
        giveFocusBack();
    }

    void giveFocusBack()
    {
        if (m_returnTo)
            m_returnTo->setFocus(Qt::MenuBarFocusReason);
        m_returnTo = nullptr;
    }

    QMenuBar &m_menuBar;
    QPointer<QWidget> m_returnTo;
};

} // namespace

void openMenuBarByF10(QMainWindow &window)
{
    new F10MenuBar(window);
}

} // namespace platform
