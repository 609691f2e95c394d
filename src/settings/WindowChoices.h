// SPDX-License-Identifier: MIT
#pragma once

namespace settings {

// Choices made in the window's Tools menu that outlast a run, in the settings file's section [Tools].

// Whether the library list shows a count beside each library; off when never chosen.
bool readShowCounts();
void storeShowCounts(bool shown);

} // namespace settings
