// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace catalogue {

// Ticking MCUs by the beginning of their names.

// The prefix typed in a field: characters below 33 gone from both ends, A-Z made lower case
// (other letters stay as they are).
QString selectionPrefix(const QString &fieldText);

// Whether the name, with A-Z made lower case, begins with the prefix. An empty prefix matches nothing.
bool nameStartsWithPrefix(const QString &name, const QString &prefix);

} // namespace catalogue
