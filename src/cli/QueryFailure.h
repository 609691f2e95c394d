// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace cli {

// A run that cannot answer: the message goes to standard error and the exit status is 2. A usage
// failure adds a pointer to --help.
struct QueryFailure {
    QString message;
    bool usage = false;
};

} // namespace cli
