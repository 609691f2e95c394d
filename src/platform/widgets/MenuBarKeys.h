// SPDX-License-Identifier: MIT
#pragma once

class QMainWindow;

namespace platform {

// Gives a main window's menu bar the F10 key of Windows: like Alt pressed and released alone, it
// highlights the first menu item for Enter to choose, or leaves the menu bar again.
void openMenuBarByF10(QMainWindow &window);

} // namespace platform
