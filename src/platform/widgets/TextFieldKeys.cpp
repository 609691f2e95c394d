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

class TextFieldKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isAltCharacter(*static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void useTextFieldKeys(QWidget &field)
{
    field.installEventFilter(new TextFieldKeyFilter(&field));
}

} // namespace platform
