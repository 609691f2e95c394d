// SPDX-License-Identifier: MIT
#include "TestPrefix.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>

TestPrefix::TestPrefix()
{
    // Whether WINEPREFIX was set is kept apart from its value, so the destructor can unset it
    // rather than leave it empty.
    m_hadPrefix = qEnvironmentVariableIsSet("WINEPREFIX");
    m_oldPrefix = qgetenv("WINEPREFIX");
    QDir prefix(m_dir.path());
    prefix.mkpath(QStringLiteral("drive_c"));
    prefix.mkpath(QStringLiteral("dosdevices"));
    // A relative target keeps c: pointing at drive_c wherever the prefix lies; z: maps the host's
    // root.
    QFile::link(QStringLiteral("../drive_c"), prefix.filePath(QStringLiteral("dosdevices/c:")));
    QFile::link(QStringLiteral("/"), prefix.filePath(QStringLiteral("dosdevices/z:")));
    // From here on, Wine started by the test uses this prefix.
    qputenv("WINEPREFIX", m_dir.path().toLocal8Bit());
}

TestPrefix::~TestPrefix()
{
    // The old directory comes back before m_dir, which may hold the current one, is removed.
    if (!m_directoryBefore.isEmpty())
        platform::setCurrentDirectory(m_directoryBefore);
    if (m_hadPrefix)
        qputenv("WINEPREFIX", m_oldPrefix);
    else
        qunsetenv("WINEPREFIX");
}

QString TestPrefix::driveC() const
{
    return m_dir.path() + QStringLiteral("/drive_c");
}

bool TestPrefix::linkFolder(const QString &hostTarget, const QString &hostLink)
{
    return QFile::link(hostTarget, hostLink);
}

bool TestPrefix::makesFolderLinks()
{
    // Folder links are always possible on this side, so no probe is made.
    return true;
}
