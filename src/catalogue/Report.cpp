// SPDX-License-Identifier: MIT
#include "Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace catalogue {

namespace {

// A surrogate without its partner is no character (a name cut in a pair, or a file name's byte that
// is no UTF-8): every format writes U+FFFD for it, JSON too, whose strict readers refuse "\udxxx".
QString withoutLoneSurrogates(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

QString csvText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toInteger());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        // Const: iterating a non-const array would copy the elements it shares with the value.
        const QJsonArray array = value.toArray();
        QStringList items;
        for (const auto &item : array)
            items.append(item.toString());
        return items.join(QStringLiteral(", "));
    }
    default:
        return QString();
    }
}

// Quoted when it holds a separator, a quote or a line break, and when blanks at either end could be
// lost to a reader that trims.
QString csvField(const QString &text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
                        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QByteArray asCsv(const Report &report)
{
    QString out = csvLine(report.fields);
    for (const Report::Row &row : report.rows) {
        QStringList texts;
        for (const QJsonValue &value : row.values)
            texts.append(csvText(value));
        out += csvLine(texts);
    }
    return withoutLoneSurrogates(out).toUtf8();
}

QJsonValue jsonValue(const QJsonValue &value)
{
    if (value.isString())
        return withoutLoneSurrogates(value.toString());
    if (!value.isArray())
        return value;
    // Const, as in csvText: no copy of the shared elements.
    const QJsonArray array = value.toArray();
    QJsonArray items;
    for (const auto &item : array)
        items.append(jsonValue(item));
    return items;
}

QByteArray asJson(const Report &report)
{
    QJsonArray rows;
    for (const Report::Row &row : report.rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < report.fields.size(); ++i)
            object.insert(report.fields.at(i), jsonValue(row.values.at(i)));
        rows.append(object);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

QByteArray asText(const Report &report)
{
    QString out;
    if (!report.textHeader.isEmpty())
        out += report.textHeader + QLatin1Char('\n');
    for (const Report::Row &row : report.rows)
        out += row.text + QLatin1Char('\n');
    return withoutLoneSurrogates(out).toUtf8();
}

} // namespace

QByteArray formatReport(const Report &report, Format format)
{
    switch (format) {
    case Format::Csv:
        return asCsv(report);
    case Format::Json:
        return asJson(report);
    case Format::Text:
        break;
    }
    return asText(report);
}

} // namespace catalogue
