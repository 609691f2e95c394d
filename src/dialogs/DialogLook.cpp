// SPDX-License-Identifier: MIT
#include "DialogLook.h"

#include "platform/widgets/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace dialogs {

QFont pixelFont(const QString &family, int pixels)
{
    // Setting a pixel size instead of a point size keeps the font's height fixed on screens with a
    // different text scale.
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont formFont()
{
    return pixelFont(QStringLiteral("Tahoma"), 11);
}

QFont windowTextFont()
{
    QFont font = pixelFont(QStringLiteral("Tahoma"), 13);
    font.setBold(true);
    return font;
}

void centreOnScreen(QWidget &window)
{
    // A window that is on no screen is left where it is. availableGeometry is the work area, and
    // both its centre and its top-left corner go to placeCentred.
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    platform::placeCentred(window, area.center(), area.topLeft());
}

} // namespace dialogs
