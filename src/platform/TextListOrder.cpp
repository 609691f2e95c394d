// SPDX-License-Identifier: MIT
#include "Collation.h"

#include <utility>

// The string list's sort and lookup, on whichever comparison the system gives.
namespace platform {

namespace {

// TStringList's quicksort: middle pivot followed by index as the items move.
void quickSort(QString *items, qsizetype left, qsizetype right)
{
    qsizetype i;
    do {
        i = left;
        qsizetype j = right;
        qsizetype pivot = (left + right) / 2;
        do {
            while (compareText(items[i], items[pivot]) < 0)
                ++i;
            while (compareText(items[j], items[pivot]) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items[i], items[j]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            quickSort(items, left, j);
        left = i;
    } while (i < right);
}

} // namespace

void sortTexts(QStringList &list)
{
    if (list.size() > 1)
        quickSort(list.data(), 0, list.size() - 1);
}

qsizetype indexOfText(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (equalTexts(list.at(i), text))
            return i;
    }
    return -1;
}

} // namespace platform
