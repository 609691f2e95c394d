// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace catalogue {

// Required libraries, each of which may name alternatives separated by "|": an MCU meets a
// requirement when it has any one of them by the match's membership test (the string list's lookup:
// locale comparison, letter case ignored, blanks counting).
class LibraryRequirements {
public:
    // Empty alternatives ("A||B", "A|") are dropped; a requirement left with none is met by no MCU.
    // Names the comparison finds equal are one name: alternatives equal to an earlier one of their
    // requirement are dropped, and a requirement with the same alternatives as an earlier one ("UART"
    // after "Uart", "B|A" after "A|B") is no requirement of its own, so a missing name counts once.
    // Each requirement that stays keeps its text as given.
    explicit LibraryRequirements(const QStringList &requirements);

    qsizetype size() const { return m_texts.size(); }
    const QString &text(qsizetype requirement) const { return m_texts.at(requirement); }

    // The requirements the libraries miss, by position, in order. Looking stops as soon as more
    // than limit are missing, so with limit 0 it stops at the first one, as the match does.
    QList<qsizetype> missing(const QStringList &libraries, qsizetype limit) const;

private:
    QStringList m_texts;
    QList<QStringList> m_alternatives;
};

// The requirements for the ticked libraries, keeping the user's earlier groups of alternatives: a
// group ("A|B") whose libraries are all still ticked stays, in the place of its first ticked library;
// every other ticked library is a requirement of its own, in ticked order.
QStringList regroupedRequirements(const QStringList &earlier, const QStringList &ticked);

} // namespace catalogue
