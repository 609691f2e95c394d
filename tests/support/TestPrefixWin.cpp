// SPDX-License-Identifier: MIT
#include "TestPrefix.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// On Windows the tests' "C:\..." paths are the real drive C:, as the program sees it there. The
// tests run in a Wine prefix made for the run (or a throw-away machine); what a test made in the
// folders the tests write to goes when its prefix goes, so the next test finds them as they were.
namespace {

// C:'s root, and the folders above the compilers' default Defs folders.
const QStringList WatchedFolders = {QStringLiteral("C:/"), QStringLiteral("C:/Users/Public/Documents"),
                                    QStringLiteral("C:/Program Files")};

QStringList watchedEntries()
{
    QStringList entries;
    for (const QString &folder : WatchedFolders) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            entries.append(dir.filePath(name));
    }
    return entries;
}

} // namespace

TestPrefix::TestPrefix()
    : m_entriesBefore(watchedEntries())
{
}

TestPrefix::~TestPrefix()
{
    if (!m_directoryBefore.isEmpty())
        platform::setCurrentDirectory(m_directoryBefore);
    for (const QString &path : watchedEntries()) {
        if (m_entriesBefore.contains(path))
            continue;
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

QString TestPrefix::driveC() const
{
    return QStringLiteral("C:");
}
