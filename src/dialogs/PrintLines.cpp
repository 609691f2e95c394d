// SPDX-License-Identifier: MIT
#include "PrintLines.h"

#include "platform/Errors.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

namespace dialogs {

void printLines(const QStringList &lines, QPrinter &printer)
{
    // When the job cannot start, the error is thrown before anything is drawn.
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Error(QStringLiteral("The print job could not be started."));
    painter.setFont(QFont(QStringLiteral("Courier New"), 10));

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal lineHeight = painter.fontMetrics().lineSpacing();
    qreal top = 0;
    for (const QString &line : lines) {
        if (top > 0 && top + lineHeight > page.height()) {
            if (!printer.newPage()) {
                // A page that cannot be added aborts the whole job before the error is thrown.
                printer.abort();
                throw platform::Error(QStringLiteral("The print job was aborted."));
            }
            top = 0;
        }
        // Each line is clipped to one row the width of the page, with tabs expanded, and is never
        // wrapped.
        painter.drawText(QRectF(0, top, page.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        top += lineHeight;
    }
    painter.end();
}

} // namespace dialogs
