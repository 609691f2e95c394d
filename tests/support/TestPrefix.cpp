// SPDX-License-Identifier: MIT
#include "TestPrefix.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// What a prefix does the same on every system; the prefix itself is the system's own.

QString TestPrefix::host(const QString &windowsPath) const
{
    // "C:\a\b\" loses its drive, takes slashes and sheds the trailing one: <drive_c>/a/b.
    QString rest = windowsPath;
    // Any drive letter is dropped, not only C:, so every such path lands under drive_c.
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':'))
        rest = rest.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    // A path without a root, as "a\b", still lands under drive_c; "C:\" alone gives driveC()
    // itself.
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    return driveC() + rest;
}

void TestPrefix::makeDir(const QString &windowsPath) const
{
    QDir().mkpath(host(windowsPath));
}

void TestPrefix::writeFile(const QString &windowsPath, const QByteArray &bytes) const
{
    const QString path = host(windowsPath);
    // Parent folders are made first, since QFile creates the file but no folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A file that cannot be opened is left unwritten, with no report.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void TestPrefix::enter(const QString &windowsPath)
{
    makeDir(windowsPath);
    // Only the first enter saves the directory, so the destructor goes back to where the test
    // began, not to a folder entered earlier.
    if (m_directoryBefore.isEmpty())
        m_directoryBefore = platform::currentDirectory();
    platform::setCurrentDirectory(windowsPath);
}

QByteArray TestPrefix::readFile(const QString &windowsPath) const
{
    QFile file(host(windowsPath));
    // A missing or unreadable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
