// SPDX-License-Identifier: MIT
#include "FuzzWorkspace.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

// The workspace is a function-local static, so it is built on the first call, before any input
// writes a file, and destroyed when the process exits, which removes the whole folder.
FuzzWorkspace &FuzzWorkspace::instance()
{
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace()
{
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so
    // afterwards the pattern holds the folder's real path.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/chipsift-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_hostDir = QFile::decodeName(pattern);
    QDir(m_hostDir).mkdir(QStringLiteral("prefix"));
    qputenv("WINEPREFIX", pattern + "/prefix");
    m_startDir = platform::currentDirectory();
}

FuzzWorkspace::~FuzzWorkspace()
{
    QDir(m_hostDir).removeRecursively();
}

void FuzzWorkspace::enter() const
{
    platform::setCurrentDirectory(platform::windowsPath(m_hostDir));
}

void FuzzWorkspace::leave() const
{
    platform::setCurrentDirectory(m_startDir);
}

QString FuzzWorkspace::write(const QString &fileName, const QByteArray &bytes) const
{
    QFile file(m_hostDir + u'/' + fileName);
    // A short write counts as a failure as well: aborting stops the run rather than testing the
    // reader against a partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::abort();
    }
    return platform::windowsPath(file.fileName());
}
