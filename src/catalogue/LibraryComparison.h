// SPDX-License-Identifier: MIT
#pragma once

#include "Report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace catalogue {

// Candidates side by side: one row per library that any of them has, one column per MCU.
struct LibraryComparison {
    struct Row {
        QString library;     // the first text met among names equal by the match's membership test
        bool ticked = false; // a required library
        QList<bool> has;     // per MCU, in the order given
        bool sharedByAll() const;
    };
    QList<Row> rows;
};

// The union of the MCUs' libraries, names equal by the membership test (locale comparison, letter
// case ignored, blanks counting) being one row: the ticked ones first, in ticked order, then the
// others in the locale order.
LibraryComparison compareLibraries(const QList<QStringList> &librariesPerMcu, const QStringList &tickedLibraries);

// The rows that tell the candidates apart: those some of them lack.
QList<LibraryComparison::Row> differingRows(const LibraryComparison &comparison);

// The rows as the answer of both front ends: fields "library" and the MCU names, each "x" where the MCU
// has the library, else empty; a text line is the library and those marks, tab-separated, after a
// header of "LIBRARY" and the MCU names.
Report comparisonReport(const QList<LibraryComparison::Row> &rows, const QStringList &mcus);

// The report's text lines, header first, each followed by CR LF: what Copy puts on the clipboard.
QString comparisonText(const Report &report);

} // namespace catalogue
