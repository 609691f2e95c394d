// SPDX-License-Identifier: MIT
#pragma once

namespace cli {

// The help's "Files:" paragraph: where this system keeps the definition and settings files.
extern const char *const FilesHelp;

} // namespace cli
