// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>

// Reference answers of the Windows API kept in tests/platform/data: tab-separated UTF-8 with a
// header row. Cells are taken as they stand (blanks are data).
struct ConformanceRow {
    int line = 0; // 1-based line in the file, the header being line 1
    QStringList cells;
};

inline QList<ConformanceRow> readConformanceTable(const QString &fileName, qsizetype columns)
{
    QFile file(QStringLiteral(CHIPSIFT_TEST_DATA_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QList<ConformanceRow> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        if (cells.size() != columns)
            qFatal("%s line %lld: %lld cells", qPrintable(fileName), qlonglong(i + 1), qlonglong(cells.size()));
        rows.append({int(i + 1), cells});
    }
    return rows;
}
