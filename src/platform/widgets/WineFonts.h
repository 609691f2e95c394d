// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Wine's own copies of the Windows fonts the windows are designed with (Tahoma, System) lie
// outside fontconfig's folders; this makes them known to the application.
void addWineFonts();

} // namespace platform
