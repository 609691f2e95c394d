#pragma once

#include <QHash>
#include <QStringList>

#include <array>
#include <vector>

// Gathers the libraries of one MCU after another as indexes of their different texts ("forms"), and
// gives the library list of a renewal over all of them without keeping tens of thousands of names.
class LibraryCollector {
public:
    // One MCU's libraries, in file order.
    void add(const QStringList &mcuLibraries);

    // The collected names sorted by the locale comparison, then every name dropped that is exactly
    // (letter case counting) the one before it.
    QStringList distinct() const;

    struct Counted {
        QStringList libraries;        // distinct()
        QList<qsizetype> mcuCounts;   // per library: the MCUs that have it
    };
    // distinct(), each name with the number of MCUs that have it by the match's membership test
    // (locale comparison, letter case ignored, blanks counting): names that differ only in letter
    // case share their count. An MCU that lists a name twice counts once.
    Counted distinctCounted() const;

private:
    struct Recent {
        QString name;
        qsizetype form = 0;
    };
    struct Ranking {
        std::vector<qsizetype> rankOfForm;
        qsizetype rankCount = 0;
    };

    qsizetype formOf(const QString &name);
    Ranking rankForms() const;
    QStringList distinctNames(const Ranking &ranking) const;

    QHash<QString, qsizetype> m_formIndex;
    QStringList m_forms;
    std::vector<qsizetype> m_itemForms;
    std::vector<size_t> m_mcuEnds;      // per MCU: the end of its items in m_itemForms
    std::array<Recent, 509> m_recent;   // a prime count spreads addresses that lie a fixed step apart
};
