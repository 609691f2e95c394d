// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace catalogue {

enum class Format { Text, Csv, Json };

// The answer of a command: named fields, and one row per answer with a value per field and the line
// that text output shows for it.
struct Report {
    struct Row {
        QList<QJsonValue> values; // strings, numbers, booleans, null, or arrays of strings
        QString text;
    };

    QStringList fields;
    QList<Row> rows;
    QString textHeader; // text output: a line before the rows, when not empty
};

// text: the header, then each row's line; csv: RFC 4180 with a header row, an array's strings joined by ", ", null as
// an empty field; json: one array holding an object per row.
QByteArray formatReport(const Report &report, Format format);

} // namespace catalogue
