// SPDX-License-Identifier: MIT
#pragma once

#include "LibraryRequirements.h"
#include "Report.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace catalogue {

// Which MCUs come closest to offering the required libraries: the answer of both front ends.

// One definition file measured against the requirements.
struct RequirementCheck {
    std::exception_ptr error; // the file could not be read
    bool withinLimit = false; // read, and missing no more requirements than the limit
    QList<qsizetype> missing; // when within the limit: the requirements missed, by position
};

// Reads each definition file (by full path, read as named) and hands its check to checked on the
// calling thread, in list order. A file that cannot be read is a check with its error, not a
// stop. When checked returns false, no further file is handed over.
void checkRequirements(const QStringList &fullPaths, const LibraryRequirements &required, qsizetype limit,
                       const std::function<bool(qsizetype index, const RequirementCheck &check)> &checked);

// An MCU missing no more than the limit.
struct NearMiss {
    QString type; // the caption of the compiler type it belongs to; empty for a folder named directly
    QString mcu;
    QList<qsizetype> missing;
};

// The answers of one question, over one or more compiler types.
class NearMissList {
public:
    void add(NearMiss answer);
    bool hasExactMatch() const { return !m_exact.isEmpty(); }
    // The exact matches in the order they were added, then the near misses, fewest missing first
    // (as added among equals).
    QList<NearMiss> ordered() const;
    // Fields type, mcu and missing (the missed requirements' texts). A text line is the MCU's name,
    // after its type and a tab when the answers span several types, then a tab, "missing: " and the
    // missed requirements joined by ", " for a near miss.
    Report report(const LibraryRequirements &required, bool severalTypes) const;

private:
    QList<NearMiss> m_exact;
    QList<NearMiss> m_near;
};

} // namespace catalogue
