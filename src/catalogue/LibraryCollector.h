// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace catalogue {

// Gathers the libraries of one MCU after another and gives the library list of a renewal over all of
// them without keeping every name. Names the locale comparison finds equal (a group) stand side by
// side in the locale order, and each different text of a group (a "form") is listed once, the forms
// of a group ordered by their UTF-16 code units, so that the list never depends on the order the
// names came in.
class LibraryCollector {
public:
    // One MCU's libraries, in file order.
    void add(const QStringList &mcuLibraries);

    // The groups in the locale order, each with its forms in code-unit order.
    QStringList distinct() const;

    struct Counted {
        QStringList libraries;      // distinct()
        QList<qsizetype> mcuCounts; // per library: the MCUs that have it
    };
    // distinct(), each name with the number of MCUs that have it by the match's membership test
    // (locale comparison, letter case ignored, blanks counting): the forms of a group share their
    // count. An MCU that lists a name twice counts once.
    Counted distinctCounted() const;

private:
    // The string list's sort as an order: names it finds equal are one key.
    struct LocaleOrder {
        bool operator()(const QString &a, const QString &b) const;
    };
    struct Form {
        QString text;
        qsizetype group;
    };
    struct Group {
        std::vector<qsizetype> forms; // in code-unit order
        qsizetype mcus = 0;
        qsizetype lastMcu = -1; // the last MCU counted in mcus
    };
    struct Recent {
        QString name;
        qsizetype form = 0;
    };

    qsizetype formOf(const QString &name);
    void collect(qsizetype form);

    QHash<QString, qsizetype> m_formIndex;
    std::vector<Form> m_forms;
    std::map<QString, qsizetype, LocaleOrder> m_groupOf; // a group's first form, in the locale order
    std::vector<Group> m_groups;
    qsizetype m_mcus = 0;
    std::array<Recent, 509> m_recent; // a prime count spreads addresses that lie a fixed step apart
};

} // namespace catalogue
