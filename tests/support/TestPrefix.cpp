#include "TestPrefix.h"

#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestPrefix::TestPrefix()
{
    m_hadPrefix = qEnvironmentVariableIsSet("WINEPREFIX");
    m_oldPrefix = qgetenv("WINEPREFIX");
    QDir prefix(m_dir.path());
    prefix.mkpath(QStringLiteral("drive_c"));
    prefix.mkpath(QStringLiteral("dosdevices"));
    QFile::link(QStringLiteral("../drive_c"), prefix.filePath(QStringLiteral("dosdevices/c:")));
    QFile::link(QStringLiteral("/"), prefix.filePath(QStringLiteral("dosdevices/z:")));
    qputenv("WINEPREFIX", m_dir.path().toLocal8Bit());
}

TestPrefix::~TestPrefix()
{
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

QString TestPrefix::host(const QString &windowsPath) const
{
    QString rest = windowsPath;
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':'))
        rest = rest.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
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
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void TestPrefix::enter(const QString &windowsPath)
{
    makeDir(windowsPath);
    if (m_directoryBefore.isEmpty())
        m_directoryBefore = platform::currentDirectory();
    platform::setCurrentDirectory(windowsPath);
}

QByteArray TestPrefix::readFile(const QString &windowsPath) const
{
    QFile file(host(windowsPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
