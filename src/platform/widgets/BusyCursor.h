// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// The application-wide hourglass. A set, not a stack: setting it twice and resetting once leaves
// the normal cursor, as the commands expect.
void setHourglassCursor();
void resetCursor();
bool hourglassCursorShown();

} // namespace platform
