// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Lets the pending window messages run once, so the window repaints during a long command.
// Does nothing without an application object.
void processPendingMessages();

} // namespace platform
