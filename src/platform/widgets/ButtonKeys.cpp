// SPDX-License-Identifier: MIT
#include "ButtonKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace platform {

namespace {

// The filter is a child of its button, so it is deleted along with the button.
class EnterClicksFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // KeypadModifier is masked out so keypad Enter counts. Any other modifier, Shift+Enter
            // for example, lets the key pass on.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                // The cast holds only because clickOnEnter installs this filter on buttons alone.
                static_cast<QAbstractButton *>(watched)->click();
                // The key is consumed so that the button does not handle it a second time.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void clickOnEnter(QAbstractButton &button)
{
    button.installEventFilter(new EnterClicksFilter(&button));
}

} // namespace platform
