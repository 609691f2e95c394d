#pragma once

class QWidget;

namespace platform {

// Makes a window that is being shown belong to the active window, the one it is opened from: the
// window manager keeps it above that window and, for a modal window, gives no way to lose it behind
// or apart from it. Without an active window (or when it is the window itself) nothing changes.
void belongToActiveWindow(QWidget &window);

} // namespace platform
