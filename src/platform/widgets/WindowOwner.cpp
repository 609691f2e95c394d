// SPDX-License-Identifier: MIT
#include "WindowOwner.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

void belongToOpeningWindow(QWidget &window)
{
    // A modal window open at the moment is the one the user works in, whatever has the activation.
    const QWidget *opener = QApplication::activeModalWidget();
    if (!opener || opener == &window)
        opener = QApplication::activeWindow();
    if (!opener || opener == &window)
        return;
    belongTo(window, *opener);
}

void belongTo(QWidget &window, const QWidget &owner)
{
    // Without this, Qt makes a window without a parent widget transient for its own hidden window.
    window.winId();
    owner.window()->winId();
    window.windowHandle()->setTransientParent(owner.window()->windowHandle());
}

} // namespace platform
