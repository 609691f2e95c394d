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
#ifndef Q_OS_WIN
// The program where no thread can start: each thread asks for a stack larger than memory can give.
QueryRun runWithoutThreads(const QString &program, const QStringList &arguments);
#else
// The program with its standard output on a handle that outputFile is opened by for reading only, so
// every write fails, or on no handle at all when outputFile is empty. Only standard error is read.
QueryRun runWithStandardOutput(const QString &program, const QStringList &arguments, const QString &outputFile);
#endif

// Creates an empty file that is not there yet; false when that fails.
bool createEmptyFile(const QString &path);

// RFC 4180 read back strictly: every record ends with CR LF, quoted fields double their quotes.
// A malformed text gives no records and sets ok to false.
QList<QStringList> parseCsv(const QByteArray &bytes, bool *ok);

// Every file and folder under root with its size, time and content, to show nothing changed.
QStringList treeSnapshot(const QString &root);
