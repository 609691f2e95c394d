// SPDX-License-Identifier: MIT
#include "QueryRun.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

// The output is decoded as UTF-8 and split at each LF; a CR stays in its line. A final LF would
// leave an empty last element, so it is dropped: "a\nb\n" gives a, b, and empty output gives an
// empty list.
QStringList QueryRun::lines() const
{
    QStringList result = QString::fromUtf8(out).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

namespace {

// Waits up to 60000 ms. On a timeout, a crash or a failed start, exitCode and out keep their
// defaults and err holds the reason.
QueryRun finishedRun(QProcess &process)
{
    QueryRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // Told in place of standard error, so that the failing check says why.
        run.err = "(no normal end: " + process.errorString().toUtf8() + ")";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// The environment replaces the child's whole environment, not just some of its variables.
QueryRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return finishedRun(process);
}

#ifndef Q_OS_WIN
// The hook runs in the child before the program starts. It raises both the soft and hard stack
// limits to 2^46 bytes, so each new thread would ask for a stack of that size. Errors from
// setrlimit are not checked.
QueryRun runWithoutThreads(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // A new thread's stack is as large as the stack limit the program started with.
    process.setChildProcessModifier([] {
        const rlimit huge{rlim_t(1) << 46, rlim_t(1) << 46};
        ::setrlimit(RLIMIT_STACK, &huge);
    });
    process.start(program, arguments);
    return finishedRun(process);
}
#endif

#ifdef Q_OS_WIN
// Hands the child a native handle as its standard output, so QProcess gets none of it and out
// stays empty. The handle is inheritable and created fresh with CREATE_ALWAYS. If the file cannot
// be created, a default QueryRun comes back and no process is started.
QueryRun runWithStandardOutput(const QString &program, const QStringList &arguments, const QString &outputFile)
{
    // With no file the handle is INVALID_HANDLE_VALUE, not NULL: Wine gives a child whose standard
    // handle is NULL one of its own, which takes every write.
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!outputFile.isEmpty()) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(outputFile).utf16()),
                               GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return {};
    }
    // Closes the parent's copy of the handle on every return, including after the child has
    // finished.
    const auto closeHandle = qScopeGuard([handle] {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    });
    QProcess process;
    // Puts the file handle, or INVALID_HANDLE_VALUE, into the child's startup information as its
    // standard output.
    process.setCreateProcessArgumentsModifier(
            [handle](QProcess::CreateProcessArguments *created) { created->startupInfo->hStdOutput = handle; });
    process.start(program, arguments);
    QueryRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}
#endif

// CREATE_NEW and O_EXCL both fail when the path already exists. So true means this call created
// the file, and closed it without error.
bool createEmptyFile(const QString &path)
{
#ifdef Q_OS_WIN
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && ::CloseHandle(file);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
#endif
}

// Strict CSV over UTF-8. Every record, the last one included, must end in CRLF. A field in quotes
// may hold anything, with "" standing for one quote. A field without quotes may hold no quote and
// no LF. On any other input the result is an empty list with *ok false. For example, a,"b""c"\r\n
// gives one record: a and b"c. Empty input gives no records, with *ok true.
QList<QStringList> parseCsv(const QByteArray &bytes, bool *ok)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    *ok = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('"')) {
            for (++i;; ++i) {
                // A quoted field with no closing quote fails.
                if (i >= text.size())
                    return {};
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote adds one quote to the field, and i moves past both.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                        field += text.at(++i);
                    else
                        break;
                } else {
                    field += text.at(i);
                }
            }
            // Steps over the closing quote. Anything after it other than a comma or CRLF fails
            // below.
            ++i;
        } else {
            while (i < text.size() && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return {};
                field += text.at(i++);
            }
        }
        record.append(field);
        field.clear();
        // A comma starts the next field of the same record, so "a,\r\n" gives the fields a and an
        // empty field.
        if (i < text.size() && text.at(i) == QLatin1Char(',')) {
            ++i;
            continue;
        }
        // mid returns fewer than two characters at the end of the text, so a record without CRLF
        // fails here.
        if (text.mid(i, 2) != QLatin1String("\r\n"))
            return {};
        i += 2;
        records.append(record);
        record.clear();
    }
    *ok = true;
    return records;
}

// Lists every entry below root, hidden and system ones included, one line each. A line has the
// path, the size and the modification time in milliseconds, plus hex content for regular files
// that are not links. The lines are sorted, so the iteration order plays no part, and two
// snapshots compare equal only if nothing they record has changed.
QStringList treeSnapshot(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = path + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                        + info.lastModified().toString(Qt::ISODateWithMs);
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            // A file that cannot be opened is recorded without its content, not as a failure.
            if (file.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ') + QString::fromLatin1(file.readAll().toHex());
        }
        entries.append(entry);
    }
    entries.sort();
    return entries;
}
