#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The look the program's dialog windows share.
namespace dialogs {

// A font by character height in pixels, so the windows keep their size whatever the screen's text size.
QFont pixelFont(const QString &family, int pixels);

// Places a window in the middle of its screen's work area.
void centreOnScreen(QWidget &window);

} // namespace dialogs
