// SPDX-License-Identifier: MIT
#pragma once

#include "QueryRequest.h"
#include "catalogue/Report.h"

namespace cli {

struct QueryResult {
    catalogue::Report report;
    bool unreadableFiles = false; // reported on standard error as they were met
    bool noExactMatch = false;    // match only
};

// Runs the request's command. A definition file that cannot be read is reported on standard error
// (its path and the reader's message) and the others are still answered. QueryFailure when the
// command cannot answer at all.
QueryResult runQuery(const QueryRequest &request);

} // namespace cli
