#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

QRect centredClientGeometry(const QSize &clientSize, const QMargins &frame, const QPoint &centre,
                            const QPoint &topLeftLimit)
{
    QRect frameRect(QPoint(), clientSize.grownBy(frame));
    frameRect.moveCenter(centre);
    frameRect.moveTopLeft({ std::max(frameRect.left(), topLeftLimit.x()), std::max(frameRect.top(), topLeftLimit.y()) });
    return QRect(frameRect.topLeft() + QPoint(frame.left(), frame.top()), clientSize);
}

QMargins frameMargins(const QWidget &window)
{
    const QWindow *own = window.windowHandle();
    if (own && !own->frameMargins().isNull())
        return own->frameMargins();
    QMargins widest;
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other == own || !other->isVisible())
            continue;
        const QMargins margins = other->frameMargins();
        widest = QMargins(std::max(widest.left(), margins.left()), std::max(widest.top(), margins.top()),
                          std::max(widest.right(), margins.right()), std::max(widest.bottom(), margins.bottom()));
    }
    return widest;
}

void placeCentred(QWidget &window, const QPoint &centre, const QPoint &topLeftLimit)
{
    // The client area is set, not the frame's position: before the first showing Qt does not know
    // the frame yet and would put the client area where the frame belongs.
    window.setGeometry(centredClientGeometry(window.size(), frameMargins(window), centre, topLeftLimit));
}

} // namespace platform
