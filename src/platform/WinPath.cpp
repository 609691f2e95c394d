// SPDX-License-Identifier: MIT
#include "WinPath.h"

#include "Errors.h"
#include "HostName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QChar PathDelimiter = QLatin1Char('\\');
const QChar DriveDelimiter = QLatin1Char(':');

// Like Windows, the program's current directory is kept as it was set (letter case included);
// empty until first asked for or set.
QString g_currentDirectory;
// The host directory that setCurrentDirectory resolved and changed to, and the environment the drive
// map was found through then; empty while the current directory has not been set.
QString g_hostCurrentDirectory;
std::string g_currentPrefixVariable;
std::string g_currentHomeVariable;
// Files of full paths may be read on a worker thread while the GUI thread changes the directory.
std::shared_mutex g_currentMutex;

// A copy of the current directory's texts that shares no data with them, so that the thread that
// changes the directory never frees what another thread still holds.
QString unshared(const QString &text)
{
    return QString(text.constData(), text.size());
}
WindowsVersion g_windowsVersion;

QByteArray encoded(const QString &hostPath)
{
    return toHostName(hostPath);
}

QString joinHost(const QString &directory, const QString &name)
{
    return directory.endsWith(QLatin1Char('/')) ? directory + name : directory + QLatin1Char('/') + name;
}

bool isDriveLetter(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    return lower >= u'a' && lower <= u'z';
}

// The host directory of drive `letter` (a to z); empty when the drive is not mapped.
QString driveRoot(QChar letter)
{
    const QString prefix = winePrefix();
    const QString link = prefix + QStringLiteral("/dosdevices/") + letter.toLower() + DriveDelimiter;
    struct stat st;
    if (::lstat(encoded(link).constData(), &st) == 0)
        return S_ISLNK(st.st_mode) ? QDir::cleanPath(QFileInfo(link).symLinkTarget()) : link;
    if (letter.toLower() == QLatin1Char('c'))
        return prefix + QStringLiteral("/drive_c");
    if (letter.toLower() == QLatin1Char('z'))
        return QStringLiteral("/");
    return {};
}

// The entry of `directory` that Windows would open for `name`: the exact name, else the first
// entry equal to it ignoring letter case; empty when there is none.
QString findEntry(const QString &directory, const QString &name)
{
    struct stat st;
    if (::lstat(encoded(joinHost(directory, name)).constData(), &st) == 0)
        return name;
    DIR *dir = ::opendir(encoded(directory).constData());
    if (!dir)
        return {};
    QString found;
    while (const dirent *entry = ::readdir(dir)) {
        const QString candidate = fromHostName(entry->d_name);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Also read on the reading threads, which is safe while nothing changes the environment: the program
// never does.
const char *environmentVariable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Whether the environment variables the drive map is found through are as they were when the
// current directory was set. The caller holds g_currentMutex.
bool driveMapUnmoved()
{
    return g_currentPrefixVariable == environmentVariable("WINEPREFIX")
           && g_currentHomeVariable == environmentVariable("HOME");
}

bool isTrimmedAtEnd(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(' ');
}

// A name that full-path expansion leaves as it is, after a directory.
bool isPlainName(QStringView name)
{
    return !name.isEmpty() && !isTrimmedAtEnd(name.back()) && std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == PathDelimiter || c == QLatin1Char('/') || c == DriveDelimiter;
    });
}

// A full path that expansion leaves as it is: "X:\\" then plain names, none ending in a period or
// blank (which rules out "." and ".." too) and none empty.
bool isExpandedFullPath(const QString &path)
{
    if (path.size() < 4 || !isDriveLetter(path.at(0)) || path.at(1) != DriveDelimiter || path.at(2) != PathDelimiter)
        return false;
    for (qsizetype start = 3; start <= path.size();) {
        const qsizetype delimiter = path.indexOf(PathDelimiter, start);
        const qsizetype end = delimiter < 0 ? path.size() : delimiter;
        if (!isPlainName(QStringView(path).sliced(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// A full path that names an entry of the current directory, whose host directory was resolved when
// it was made current (and the drive map has not moved since): the name and that host directory.
struct NameInCurrentDirectory {
    QStringView name; // empty for any other path
    QString hostDirectory;
};

NameInCurrentDirectory nameInCurrentDirectory(const QString &full)
{
    const std::shared_lock lock(g_currentMutex);
    if (g_hostCurrentDirectory.isEmpty() || !driveMapUnmoved())
        return {};
    const QString &current = g_currentDirectory;
    const qsizetype nameStart = current.size() + (current.endsWith(PathDelimiter) ? 0 : 1);
    if (full.size() <= nameStart || !full.startsWith(current) || full.at(nameStart - 1) != PathDelimiter)
        return {};
    const QStringView name = QStringView(full).sliced(nameStart);
    return isPlainName(name) ? NameInCurrentDirectory{name, unshared(g_hostCurrentDirectory)}
                             : NameInCurrentDirectory{};
}

// Resolves "." and "..", collapses repeated delimiters and trims periods and blanks as Windows does,
// in a path that starts at a root: a component followed by a delimiter loses one final period ("..."
// becomes a name ".."), and a path that does not end in a delimiter loses its final periods and blanks.
QString collapsed(const QString &path)
{
    qsizetype rootLength = 0;
    if (path.size() >= 3 && path.at(1) == DriveDelimiter && path.at(2) == PathDelimiter)
        rootLength = 3;
    else if (path.startsWith(PathDelimiter))
        rootLength = 1;
    QStringList kept;
    const QStringList parts = path.mid(rootLength).split(PathDelimiter, Qt::SkipEmptyParts);
    const bool endsWithDelimiter = path.size() > rootLength && path.endsWith(PathDelimiter);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        const bool followedByDelimiter = i + 1 < parts.size() || endsWithDelimiter;
        kept.append(followedByDelimiter && part.endsWith(QLatin1Char('.')) ? part.chopped(1) : part);
    }
    QString result = path.left(rootLength) + kept.join(PathDelimiter);
    if (!kept.isEmpty() && endsWithDelimiter)
        return result + PathDelimiter;
    qsizetype end = result.size();
    while (end > rootLength && isTrimmedAtEnd(result.at(end - 1)))
        --end;
    result.truncate(end);
    return result;
}

// A path that begins with the current directory keeps that part as the directory was made current:
// a host folder entered by its own name may end in blanks or periods that expansion would trim.
// A directory made current through expansion is one that expansion leaves as it is.
QString collapsedBelowCurrentDirectory(const QString &full)
{
    QString collapsedFull = collapsed(full);
    const QString current = withTrailingDelimiter(currentDirectory());
    if (!full.startsWith(current))
        return collapsedFull;
    const QString canonical = collapsed(current);
    if (canonical == current)
        return collapsedFull;
    if (collapsedFull.startsWith(canonical))
        return current + collapsedFull.sliced(canonical.size());
    if (collapsedFull == withoutTrailingDelimiter(canonical))
        return withoutTrailingDelimiter(current);
    return collapsedFull;
}

// Changes to the host directory that stands for the full Windows path.
void enterDirectory(const QString &full, const QString &host)
{
    if (host.isEmpty())
        throw InOutError(3);
    if (::chdir(encoded(host).constData()) != 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            throw InOutError(5);
        // Windows tells "the directory name is invalid" for a file, "path not found" otherwise.
        if (error == ENOTDIR && QFileInfo::exists(host))
            throw InOutError(267);
        throw InOutError(3);
    }
    const std::lock_guard lock(g_currentMutex);
    g_currentDirectory = full.size() > 3 ? withoutTrailingDelimiter(full) : full;
    g_hostCurrentDirectory = host;
    g_currentPrefixVariable = environmentVariable("WINEPREFIX");
    g_currentHomeVariable = environmentVariable("HOME");
}

bool isSameFile(const QString &hostPath, const char *otherHostPath)
{
    struct stat first;
    struct stat second;
    return ::stat(encoded(hostPath).constData(), &first) == 0 && ::stat(otherHostPath, &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The program file as the process was started, as Windows names a program file: the path it was
// started by (its first argument, made absolute against the directory it was started in), so that a
// link to the program in another folder is a program file in that folder. A first argument without
// "/" was found through PATH and names no folder, and one that the starter chose freely may name
// another file: then the running file itself, links resolved.
QString startedProgramFile()
{
    const char *const running = "/proc/self/exe";
    std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
    std::string firstArgument;
    std::getline(commandLine, firstArgument, '\0');
    const QString started = QFile::decodeName(QByteArray::fromStdString(firstArgument));
    if (started.contains(QLatin1Char('/'))) {
        QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(started));
        if (isSameFile(absolute, running))
            return absolute;
    }
    return QFileInfo(QString::fromLatin1(running)).canonicalFilePath();
}

// Found as the process starts, before anything changes its directory; kept for the whole run, as
// the file may be replaced (an update) while the program runs.
const QString g_startedProgramFile = startedProgramFile();

} // namespace

QString winePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty()) {
        if (!prefix.startsWith(QLatin1Char('/')))
            throw WinePrefixError(prefix);
        return QDir::cleanPath(prefix);
    }
    return QDir::homePath() + QStringLiteral("/.wine");
}

void checkDriveMap()
{
    winePrefix();
}

QString hostPath(const QString &windowsPath)
{
    // A name in the current directory is a full path already, and the directory's components were
    // resolved when it was made current: only the name needs its lookup.
    const NameInCurrentDirectory written = nameInCurrentDirectory(windowsPath);
    const QString full = written.name.isEmpty() ? expandFileName(windowsPath) : windowsPath;
    if (full.size() < 3 || full.at(1) != DriveDelimiter || !isDriveLetter(full.at(0)))
        return {};
    const NameInCurrentDirectory entry = written.name.isEmpty() ? nameInCurrentDirectory(full) : written;
    if (!entry.name.isEmpty()) {
        const QString stored = findEntry(entry.hostDirectory, entry.name.toString());
        return joinHost(entry.hostDirectory, stored.isEmpty() ? entry.name.toString() : stored);
    }
    QString host = driveRoot(full.at(0));
    if (host.isEmpty())
        return {};
    bool onDisk = true;
    const QStringList parts = full.mid(3).split(PathDelimiter, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString stored = onDisk ? findEntry(host, part) : QString();
        onDisk = !stored.isEmpty();
        host = joinHost(host, onDisk ? stored : part);
    }
    return host;
}

QString hostPathAsWritten(const QString &fullPath)
{
    const NameInCurrentDirectory entry = nameInCurrentDirectory(fullPath);
    return entry.name.isEmpty() ? QString() : joinHost(entry.hostDirectory, entry.name.toString());
}

QString windowsPath(const QString &hostPath)
{
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());

    struct Root {
        QChar letter;
        dev_t device;
        ino_t inode;
    };
    QList<Root> roots;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const QString root = driveRoot(QChar(letter));
        struct stat st;
        if (!root.isEmpty() && ::stat(encoded(root).constData(), &st) == 0)
            roots.append({QChar(letter).toUpper(), st.st_dev, st.st_ino});
    }

    // Walk up from the path itself: the first ancestor that is some drive's root is the deepest one.
    QString ancestor = path;
    while (true) {
        struct stat st;
        if (::stat(encoded(ancestor).constData(), &st) == 0) {
            for (const Root &root : roots) {
                if (root.device != st.st_dev || root.inode != st.st_ino)
                    continue;
                QString rest = path.mid(ancestor.size());
                rest.replace(QLatin1Char('/'), PathDelimiter);
                if (!rest.startsWith(PathDelimiter))
                    rest.prepend(PathDelimiter);
                return QString(root.letter) + DriveDelimiter + rest;
            }
        }
        if (ancestor == QLatin1String("/"))
            return {};
        const qsizetype slash = ancestor.lastIndexOf(QLatin1Char('/'));
        ancestor = slash <= 0 ? QStringLiteral("/") : ancestor.left(slash);
    }
}

QString configuredPath(const QString &value)
{
    if (!value.startsWith(QLatin1Char('/')))
        return value;
    const QString windows = windowsPath(value);
    return windows.isEmpty() ? value : windows;
}

QString expandFileName(const QString &path)
{
    if (path.isEmpty())
        return {};
    // A plain name (the common case: a file of the current directory) needs no collapsing, and a full
    // path expanded before (every file a reading thread opens) none at all.
    if (isPlainName(path))
        return withTrailingDelimiter(currentDirectory()) + path;
    if (isExpandedFullPath(path))
        return path;
    QString name = path;
    name.replace(QLatin1Char('/'), PathDelimiter);

    QString full;
    if (name.size() >= 2 && name.at(1) == DriveDelimiter) {
        const QString rest = name.mid(2);
        if (rest.startsWith(PathDelimiter)) {
            full = name;
        } else {
            // "C:name" is relative to the current directory when it is on that drive, else to the root.
            const QString current = currentDirectory();
            const QString base = current.startsWith(name.at(0), Qt::CaseInsensitive) ? current
                                                                                     : name.left(2) + PathDelimiter;
            full = withTrailingDelimiter(base) + rest;
        }
    } else if (name.startsWith(PathDelimiter)) {
        full = currentDirectory().left(2) + name;
    } else {
        full = withTrailingDelimiter(currentDirectory()) + name;
    }
    return collapsedBelowCurrentDirectory(full);
}

QString currentDirectory()
{
    {
        const std::shared_lock lock(g_currentMutex);
        if (!g_currentDirectory.isEmpty())
            return unshared(g_currentDirectory);
    }
    const QString found = windowsPath(QDir::currentPath());
    const std::lock_guard lock(g_currentMutex);
    if (g_currentDirectory.isEmpty())
        g_currentDirectory = found;
    return unshared(g_currentDirectory);
}

void setCurrentDirectory(const QString &windowsPath)
{
    const QString full = expandFileName(windowsPath);
    enterDirectory(full, hostPath(full));
}

void setCurrentHostDirectory(const QString &hostPath)
{
    const QString host = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const QString full = windowsPath(host);
    if (full.isEmpty())
        throw InOutError(3);
    enterDirectory(full, host);
}

bool directoryExists(const QString &windowsPath)
{
    const QString host = hostPath(windowsPath);
    struct stat st;
    return !host.isEmpty() && ::stat(encoded(host).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const QString &windowsPath)
{
    const QString host = hostPath(windowsPath);
    struct stat st;
    return !host.isEmpty() && ::stat(encoded(host).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QString programFilePath()
{
    return windowsPath(g_startedProgramFile);
}

WindowsVersion windowsVersion()
{
    return g_windowsVersion;
}

void setWindowsVersion(WindowsVersion version)
{
    g_windowsVersion = version;
}

} // namespace platform
