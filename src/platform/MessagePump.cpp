// SPDX-License-Identifier: MIT
#include "MessagePump.h"

#include <QCoreApplication>

namespace platform {

void processPendingMessages()
{
    // The check skips event processing whenever no application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace platform
