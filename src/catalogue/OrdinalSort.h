// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace catalogue {

// Sorts by UTF-16 code units as unsigned numbers, letter case counting, with an exchange sort:
// each position is compared with every later one and swapped when it holds the greater name, so
// equal names never change places.
void exchangeSortOrdinal(QStringList &names);

} // namespace catalogue
