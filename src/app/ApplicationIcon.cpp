// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

QIcon applicationIcon()
{
    // Drawn with the SVG library the program links rather than by Qt's SVG icon plugin: a plugin is
    // not linked, so the package's dependencies, found from the linked libraries, would miss it.
    QSvgRenderer renderer(QStringLiteral(":/icons/chipsift.svg"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace app
