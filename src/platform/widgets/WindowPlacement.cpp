// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

int intoRange(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

const QScreen *screenOf(const QWidget &window, const QMargins &frame)
{
    const QScreen *screen = QGuiApplication::screenAt(window.geometry().marginsAdded(frame).center());
    return screen ? screen : window.screen();
}

// A window whose content scrolls keeps its designed size, fixed, where that fits the area; elsewhere
// it may be resized up to that size and starts as large as the area lets it be.
void fitDesignedSize(QWidget &window, const QSize &designed, const QMargins &frame, const QRect &area)
{
    const QSize fitting = clientSizeInArea(designed, frame, area);
    if (fitting == designed) {
        window.setFixedSize(designed);
        return;
    }
    window.setMinimumSize(0, 0);
    window.setMaximumSize(designed);
    window.resize(fitting);
}

void moveOntoAvailableScreen(QWidget &window, const QMargins &frame, const std::function<QSize()> &designed)
{
    const QScreen *screen = screenOf(window, frame);
    if (!screen)
        return;
    if (designed)
        fitDesignedSize(window, designed(), frame, screen->availableGeometry());
    const QRect client = window.geometry();
    const QRect placed = clientGeometryInArea(client, frame, screen->availableGeometry());
    if (placed != client)
        window.setGeometry(placed);
}

// Places the window at its showing, and again when the window system first shows or moves it with
// a known frame (the window manager frames it only then, and may leave it where it was); then leaves
// the window to the user.
class AvailableScreenKeeper : public QObject {
public:
    AvailableScreenKeeper(QWidget &window, std::function<QSize()> designed)
        : QObject(&window)
        , m_window(window)
        , m_designed(std::move(designed))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            m_frameUsed = frameMargins(m_window);
            moveOntoAvailableScreen(m_window, m_frameUsed, m_designed);
            if (QWindow *handle = m_window.windowHandle())
                handle->installEventFilter(this);
        } else if (watched != &m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
            const QMargins frame = static_cast<QWindow *>(watched)->frameMargins();
            if (!frame.isNull()) {
                watched->removeEventFilter(this);
                m_window.removeEventFilter(this);
                if (frame != m_frameUsed)
                    moveOntoAvailableScreen(m_window, frame, m_designed);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    std::function<QSize()> m_designed;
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

QSize clientSizeInArea(const QSize &designed, const QMargins &frame, const QRect &area)
{
    if (area.isEmpty()) // no screen to go by
        return designed;
    return designed.boundedTo(area.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
}

QRect availableArea(const QWidget &window)
{
    const QScreen *screen = screenOf(window, frameMargins(window));
    return screen ? screen->availableGeometry() : QRect();
}

void keepOnAvailableScreen(QWidget &window)
{
    window.installEventFilter(new AvailableScreenKeeper(window, {}));
}

void keepOnAvailableScreen(QWidget &window, std::function<QSize()> designed)
{
    window.installEventFilter(new AvailableScreenKeeper(window, std::move(designed)));
}

} // namespace platform
