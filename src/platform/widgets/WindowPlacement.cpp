// SPDX-License-Identifier: MIT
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

// Places the window at its showing, and again when the window system first shows or moves it with
// a known frame (the window manager frames it only then, and may leave it where it was); then leaves
// the window to the user.
class AvailableScreenKeeper : public QObject {
public:
    explicit AvailableScreenKeeper(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            m_frameUsed = frameMargins(m_window);
            moveOntoAvailableScreen(m_window, m_frameUsed);
            if (QWindow *handle = m_window.windowHandle())
                handle->installEventFilter(this);
        } else if (watched != &m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
            const QMargins frame = static_cast<QWindow *>(watched)->frameMargins();
            if (!frame.isNull()) {
                watched->removeEventFilter(this);
                m_window.removeEventFilter(this);
                if (frame != m_frameUsed)
                    moveOntoAvailableScreen(m_window, frame);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    QMargins m_frameUsed;
};

} // namespace

QRect centredClientGeometry(const QSize &clientSize, const QMargins &frame, const QPoint &centre,
                            const QPoint &topLeftLimit)
{
    QRect frameRect(QPoint(), clientSize.grownBy(frame));
    frameRect.moveCenter(centre);
    frameRect.moveTopLeft({std::max(frameRect.left(), topLeftLimit.x()), std::max(frameRect.top(), topLeftLimit.y())});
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
    window.installEventFilter(new AvailableScreenKeeper(window));
}

} // namespace platform
