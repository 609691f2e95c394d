#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The look the program's dialog windows share.
namespace dialogs {

// A font by character height in pixels, so the windows keep their size whatever the screen's text size.
QFont pixelFont(const QString &family, int pixels);

// Places a window, frame included, in the middle of its screen's work area; a window taller or wider
// than the work area starts at its top or left edge.
void centreOnScreen(QWidget &window);

} // namespace dialogs
