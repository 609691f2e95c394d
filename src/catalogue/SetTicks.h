// SPDX-License-Identifier: MIT
#pragma once

#include "LibraryMatch.h"

#include <QStringList>

namespace catalogue {

// A saved requirement set applied to a type's library list: per listed library whether it is one of
// the set's (by the match's membership test), and the set's libraries that none of them is, in set
// order. requirements as saved: each "A" or a group of alternatives "A|B", every library of a group
// ticked.
TickedLibraryMarks ticksOfSet(const QStringList &listed, const QStringList &requirements);

} // namespace catalogue
