// SPDX-License-Identifier: MIT
#include "ScrollingClient.h"

#include <QScrollArea>

namespace platform {

QScrollArea *scrollingClient(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // the keyboard goes to the controls, as without it
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace platform
