// SPDX-License-Identifier: MIT
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

void setHourglassCursor()
{
    // The wait cursor is pushed only when no override is active, so repeated calls push nothing
    // more.
    if (!hourglassCursorShown())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void resetCursor()
{
    // This pops every override cursor, including any pushed elsewhere, so one reset undoes any
    // number of sets.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool hourglassCursorShown()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace platform
