// SPDX-License-Identifier: MIT
#include "LibraryComparison.h"

#include "platform/Collation.h"

#include <algorithm>
#include <map>

namespace catalogue {

namespace {

// The string list's comparison as an order: names it finds equal are one key.
struct LocaleOrder {
    // Names for which compareText gives 0 are neither less nor greater, so the map keeps them
    // under one key, the first text inserted.
    bool operator()(const QString &a, const QString &b) const { return platform::compareText(a, b) < 0; }
};

} // namespace

bool LibraryComparison::Row::sharedByAll() const
{
    // The row is built for an MCU that lists the library, so `has` holds one entry per MCU with at
    // least one true, and this is false as soon as any MCU lacks it.
    return std::all_of(has.cbegin(), has.cend(), [](bool marked) { return marked; });
}

LibraryComparison compareLibraries(const QList<QStringList> &librariesPerMcu, const QStringList &tickedLibraries)
{
    std::map<QString, LibraryComparison::Row, LocaleOrder> rowOf;
    for (qsizetype mcu = 0; mcu < librariesPerMcu.size(); ++mcu) {
        for (const QString &library : librariesPerMcu.at(mcu)) {
            // A name equal to an earlier one by the locale order finds that row, so the row keeps
            // the first text met: "Uart" in MCU 0 then "UART" in MCU 1 give one row "Uart" with
            // has {true, true}.
            auto [row, added] = rowOf.try_emplace(library);
            if (added)
                row->second = {library, platform::indexOfText(tickedLibraries, library) >= 0,
                               QList<bool>(librariesPerMcu.size(), false)};
            row->second.has[mcu] = true;
        }
    }
    LibraryComparison comparison;
    // A ticked name finds its row by the locale order, and the erase keeps the row from appearing
    // again below. A ticked library no MCU has gives no row, and a later ticked name equal to an
    // earlier one finds nothing.
    for (const QString &ticked : tickedLibraries) {
        const auto row = rowOf.find(ticked);
        if (row != rowOf.end()) {
            comparison.rows.append(row->second);
            rowOf.erase(row);
        }
    }
    // What remains comes out in the map's locale order.
    for (const auto &[name, row] : rowOf)
        comparison.rows.append(row);
    return comparison;
}

QList<LibraryComparison::Row> differingRows(const LibraryComparison &comparison)
{
    QList<LibraryComparison::Row> rows;
    std::copy_if(comparison.rows.cbegin(), comparison.rows.cend(), std::back_inserter(rows),
                 [](const LibraryComparison::Row &row) { return !row.sharedByAll(); });
    return rows;
}

Report comparisonReport(const QList<LibraryComparison::Row> &rows, const QStringList &mcus)
{
    const QChar tab = QLatin1Char('\t');
    Report report;
    report.fields = QStringList{QStringLiteral("library")} + mcus;
    report.textHeader = QStringLiteral("LIBRARY") + tab + mcus.join(tab);
    for (const LibraryComparison::Row &row : rows) {
        // Each mark is appended after a tab even when empty, so columns stay aligned: "ADC\tx\t"
        // is a library that the first of two MCUs has and the second lacks.
        Report::Row line{{row.library}, row.library};
        for (bool marked : row.has) {
            const QString mark = marked ? QStringLiteral("x") : QString();
            line.values.append(mark);
            line.text += tab + mark;
        }
        report.rows.append(line);
    }
    return report;
}

QString comparisonText(const Report &report)
{
    const QString lineEnd = QStringLiteral("\r\n");
    // Every line ends in CR LF, the last one included.
    QString text = report.textHeader + lineEnd;
    for (const Report::Row &row : report.rows)
        text += row.text + lineEnd;
    return text;
}

} // namespace catalogue
