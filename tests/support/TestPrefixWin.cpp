// SPDX-License-Identifier: MIT
#include "TestPrefix.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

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

// The directory current now is current again when the prefix goes: Windows removes no folder that is
// a process's current directory, and the program under test moves into the folders the test made.
TestPrefix::TestPrefix()
    : m_directoryBefore(platform::currentDirectory())
    , m_entriesBefore(watchedEntries())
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

bool TestPrefix::linkFolder(const QString &hostTarget, const QString &hostLink)
{
    // QFile::link would make a shortcut (.lnk), which is a file to every search. Wine's call makes
    // nothing and still succeeds, so the link is looked for afterwards.
    const QString target = QDir::toNativeSeparators(hostTarget);
    const QString link = QDir::toNativeSeparators(hostLink);
    return ::CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(link.utf16()),
                                 reinterpret_cast<const wchar_t *>(target.utf16()),
                                 SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
           && QFileInfo(hostLink).isDir();
}

bool TestPrefix::makesFolderLinks()
{
    const QTemporaryDir probe;
    return probe.isValid() && QDir(probe.path()).mkdir(QStringLiteral("target"))
           && linkFolder(probe.filePath(QStringLiteral("target")), probe.filePath(QStringLiteral("link")));
}
