// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace catalogue {

// A saved requirement set applied to a type's library list.
struct SetTicks {
    QList<bool> ticked;  // per listed library: equal (by the match's membership test) to one of the set's
    QStringList lacking; // the set's libraries that no listed library equals, in set order
};

// requirements as saved: each "A" or a group of alternatives "A|B", every library of a group ticked.
SetTicks ticksOfSet(const QStringList &listed, const QStringList &requirements);

} // namespace catalogue
