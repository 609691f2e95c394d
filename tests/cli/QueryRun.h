// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the real chipsift-query.
struct QueryRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QStringList lines() const; // standard output split at line feeds, the last break adding none
};

QueryRun runProgram(const QString &program, const QStringList &arguments,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// RFC 4180 read back strictly: every record ends with CR LF, quoted fields double their quotes.
// A malformed text gives no records and sets ok to false.
QList<QStringList> parseCsv(const QByteArray &bytes, bool *ok);

// Every file and folder under root with its size, time and content, to show nothing changed.
QStringList treeSnapshot(const QString &root);
