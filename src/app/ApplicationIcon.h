// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace app {

// Chipsift's icon, drawn from the same SVG file that is installed for the desktop's menu (on Windows,
// from pictures made from it when the program is built).
QIcon applicationIcon();

} // namespace app
