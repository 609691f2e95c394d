// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// The windows are designed with Windows' fonts, Tahoma above all. On Linux, Wine's own copies of
// them lie outside fontconfig's folders; on Windows run by a Wine that offers Windows programs none
// of its own fonts (Debian's wine64), Tahoma is missing and every caption falls back to a wider serif
// font. This makes Wine's copies known to the application where it needs them, and there gives
// Courier New and Times New Roman their metric twins from Debian's Liberation fonts.
void addWineFonts();

} // namespace platform
