// SPDX-License-Identifier: MIT
#pragma once

#include "QueryRequest.h"

#include <QStringList>

#include <variant>

namespace cli {

struct HelpRequested {};
struct VersionRequested {};

// The request the arguments make, or a request for the help or version text. QueryFailure (usage)
// for anything the program cannot take.
std::variant<QueryRequest, HelpRequested, VersionRequested> parseArguments(const QStringList &arguments);

// The --help text: usage, options, commands, examples, files and exit status.
QString helpText();

} // namespace cli
