#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

int intoRange(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

void moveOntoAvailableScreen(QWidget &window, const QMargins &frame)
{
    const QRect client = window.geometry();
    const QScreen *screen = QGuiApplication::screenAt(client.marginsAdded(frame).center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect placed = clientGeometryInArea(client, frame, screen->availableGeometry());
    if (placed != client)
        window.setGeometry(placed);
}

// Places the window at its showing, and again at the first move the window system reports once it
// knows the frame; then leaves the window to the user.
class AvailableScreenKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto &window = *static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            m_frameUsed = frameMargins(window);
            moveOntoAvailableScreen(window, m_frameUsed);
        } else if (event->type() == QEvent::Move && event->spontaneous() && window.isVisible()) {
            const QWindow *handle = window.windowHandle();
            const QMargins frame = handle ? handle->frameMargins() : QMargins();
            if (!frame.isNull()) {
                if (frame != m_frameUsed)
                    moveOntoAvailableScreen(window, frame);
                deleteLater();
                window.removeEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMargins m_frameUsed;
};

} // namespace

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

QRect clientGeometryInArea(const QRect &client, const QMargins &frame, const QRect &area)
{
    const QRect frameRect = client.marginsAdded(frame);
    const QPoint frameTopLeft(intoRange(frameRect.left(), frameRect.width(), area.left(), area.width()),
                              intoRange(frameRect.top(), frameRect.height(), area.top(), area.height()));
    return client.translated(frameTopLeft - frameRect.topLeft());
}

void keepOnAvailableScreen(QWidget &window)
{
    window.installEventFilter(new AvailableScreenKeeper(&window));
}

} // namespace platform
