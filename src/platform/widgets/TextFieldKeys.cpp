// SPDX-License-Identifier: MIT
#include "TextFieldKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

bool isAltCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl+Alt is how some keyboards type AltGr characters: those are text.
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event.text().isEmpty()
           && event.text().front().isPrint();
}

bool isShiftEnter(const QKeyEvent &event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
           && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

class TextFieldKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isAltCharacter(*key))
                return true;
            // Qt would insert a line separator (U+2028), which is no line break of the text.
            if (isShiftEnter(*key))
                key->setModifiers(key->modifiers() & ~Qt::ShiftModifier);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void useTextFieldKeys(QWidget &field)
{
    field.installEventFilter(new TextFieldKeyFilter(&field));
}

} // namespace platform
