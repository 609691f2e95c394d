// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Escape closes a window that has no Cancel button of its own, as the close box does, whenever the
// control with the focus has no use for the key.
void closeOnEscape(QWidget &window);

} // namespace platform
