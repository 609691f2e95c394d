// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The look the program's dialog windows share.
namespace dialogs {

// A font by character height in pixels, so the windows keep their size whatever the screen's text size.
QFont pixelFont(const QString &family, int pixels);

// The font the windows are designed with: Tahoma, 11 pixels high.
QFont formFont();

// The dialog windows' own text font: the look of the Windows System font (a bold sans serif, 13 pixels
// high), from outlines. Wine's System font is a bitmap font of two sizes, drawn small and with wide gaps
// on a scaled screen.
QFont windowTextFont();

// Places a window, frame included, in the middle of its screen's work area; a window taller or wider
// than the work area starts at its top or left edge.
void centreOnScreen(QWidget &window);

} // namespace dialogs
