// SPDX-License-Identifier: MIT
#include "EscapeCloses.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

// The window sees the key only when the focused control has let it pass.
class EscapeClosesFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                static_cast<QWidget *>(watched)->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void closeOnEscape(QWidget &window)
{
    window.installEventFilter(new EscapeClosesFilter(&window));
}

} // namespace platform
