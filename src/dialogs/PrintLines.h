// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QPrinter;

namespace dialogs {

// Prints one line per entry in Courier New 10 pt from the top of the first page, a new page whenever
// the page is full. platform::Error when the job cannot be started (nothing is printed) or a page
// cannot be added (the job is aborted).
void printLines(const QStringList &lines, QPrinter &printer);

} // namespace dialogs
