// SPDX-License-Identifier: MIT
#pragma once

namespace cli {

// The help's "Files:" paragraph: where this system keeps the definition and settings files. The same
// file finds the default settings file (defaultSettingsFile in QuerySources.h) as the paragraph says.
extern const char *const FilesHelp;

} // namespace cli
