// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace platform {

// The client area of a window whose frame (the margins around clientSize) is centred on centre and
// then moved right and down as far as needed not to lie above or left of topLeftLimit.
QRect centredClientGeometry(const QSize &clientSize, const QMargins &frame, const QPoint &centre,
                            const QPoint &topLeftLimit);

// A window's frame margins: its own once the window system has framed it; before its first showing
// it has none yet, and the widest frame of the other visible windows stands in for it.
QMargins frameMargins(const QWidget &window);

// Places a window by its frame, as centredClientGeometry says; for a window about to be shown.
void placeCentred(QWidget &window, const QPoint &centre, const QPoint &topLeftLimit);

// The client area of a window whose frame (the margins around client) is moved as little as needed
// to lie inside area; a frame wider or taller than area starts at its left or top edge. A frame that
// fits stays where it is.
QRect clientGeometryInArea(const QRect &client, const QMargins &frame, const QRect &area);

// Keeps a window where it is placed as long as its frame fits the available area of its screen, and
// otherwise moves it, frame included, onto that area: when it is shown, and once more when the window
// system has framed it (before, its frame is only an estimate). The user may move it off later.
void keepOnAvailableScreen(QWidget &window);

// The same for a window whose content scrolls, designed at the client size designed gives: where that
// size fits the available area with the frame, the window keeps it, fixed; where it does not, the
// window may be resized up to that size and starts as large as the area allows, so that every
// control can still be scrolled into view.
// designed is asked at each placement, so it may depend on the look, which is set only as the
// window is shown (a menu bar's height, for one).
void keepOnAvailableScreen(QWidget &window, std::function<QSize()> designed);

// The client size a window designed at designed gets in area with its frame: the designed size where
// it fits, else as much of it as fits.
QSize clientSizeInArea(const QSize &designed, const QMargins &frame, const QRect &area);

// The available area of the screen a window lies on (or would, once shown).
QRect availableArea(const QWidget &window);

} // namespace platform
