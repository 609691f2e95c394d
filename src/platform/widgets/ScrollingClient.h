// SPDX-License-Identifier: MIT
#pragma once

class QScrollArea;
class QWidget;

namespace platform {

// A window's client area that holds content and scrolls it where the window is made smaller than
// the content (see keepOnAvailableScreen): frameless, so at the designed size it looks as the content
// alone would. A content with a layout grows with the window; one of fixed size keeps its size.
QScrollArea *scrollingClient(QWidget *content);

} // namespace platform
