#include "WindowOwner.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

void belongToActiveWindow(QWidget &window)
{
    const QWidget *opener = QApplication::activeWindow();
    if (!opener || opener == &window)
        return;
    // Without this, Qt makes a window without a parent widget transient for its own hidden window.
    window.winId();
    window.windowHandle()->setTransientParent(opener->windowHandle());
}

} // namespace platform
