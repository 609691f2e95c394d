// SPDX-License-Identifier: MIT
#include "OrdinalSort.h"

namespace catalogue {

void exchangeSortOrdinal(QStringList &names)
{
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            // A case-sensitive QString::compare orders by UTF-16 code unit values, so "Z" sorts
            // before "a".
            if (QString::compare(names.at(i), names.at(j), Qt::CaseSensitive) > 0)
                names.swapItemsAt(i, j);
        }
    }
}

} // namespace catalogue
