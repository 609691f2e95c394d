// SPDX-License-Identifier: MIT
#pragma once

// What a definition reader gives for some bytes, its names or its error, and the check that the
// fast reader gives exactly what the block rules applied literally give.

#include "platform/Errors.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

struct ReaderOutcome {
    QStringList names;
    QString error; // empty when the block was read

    bool operator==(const ReaderOutcome &) const = default;
};

template <typename Read>
ReaderOutcome outcomeOf(Read read)
{
    ReaderOutcome outcome;
    try {
        outcome.names = read();
    } catch (const platform::Error &error) {
        outcome.error = error.message();
    }
    return outcome;
}

// Prints both outcomes and aborts, so the fuzzer keeps the input, when they differ.
inline void requireSameOutcome(const char *readerName, const ReaderOutcome &reader, const ReaderOutcome &plain)
{
    if (reader == plain)
        return;
    for (const auto &[what, outcome] : {std::pair{readerName, &reader}, std::pair{"plain rules", &plain}}) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(outcome->error));
        for (const QString &name : outcome->names)
            std::fprintf(stderr, "  [%s]\n", qPrintable(name));
    }
    std::abort();
}
