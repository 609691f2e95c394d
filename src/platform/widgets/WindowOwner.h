// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Makes a modal window that is being shown belong to the window it is opened from (the modal window
// open at the moment, else the active window): the window manager keeps it above that window and
// minimises and restores the two together, so it cannot be lost behind or apart from it. Without
// such a window (or when it is the window itself) nothing changes.
void belongToOpeningWindow(QWidget &window);

// Makes a window belong to owner's window, as above: kept above it, minimised and restored with it.
void belongTo(QWidget &window, const QWidget &owner);

} // namespace platform
