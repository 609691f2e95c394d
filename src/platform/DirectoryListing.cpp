#include "DirectoryListing.h"

#include "Errors.h"
#include "FileMode.h"
#include "HostName.h"
#include "WinPath.h"


#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Names compare as the file system's upcase table does: each UTF-16 unit on its own.
QString upperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Names are nearly all ASCII, which needs no table.
        const char16_t unit = c.unicode();
        if (unit >= u'a' && unit <= u'z')
            c = QChar(unit - (u'a' - u'A'));
        else if (unit >= 0x80)
            c = c.toUpper();
    }
    return result;
}

// Both upper-cased. "*" any run, "?" one character; a failed "*" retries one character further.
bool wildcardMatches(QStringView name, QStringView mask)
{
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

bool upperMaskMatches(const QString &upperName, const QString &upperMask)
{
    return upperMask == QLatin1String("*.*") || wildcardMatches(upperName, upperMask);
}

// Last-write time as MS-DOS date (high word) and time (low word), local time; 0 outside 1980-2107.
qint32 dosDateTime(time_t time)
{
    struct tm local;
    if (!::localtime_r(&time, &local))
        return 0;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return 0;
    const quint32 date = quint32(year - 1980) << 9 | quint32(local.tm_mon + 1) << 5 | quint32(local.tm_mday);
    const quint32 clock = quint32(local.tm_hour) << 11 | quint32(local.tm_min) << 5
            | quint32(std::min(local.tm_sec, 59) / 2);
    return qint32(date << 16 | clock);
}

// The entry's details as Wine reports them, links followed (a dangling link describes itself).
bool describe(int directoryFd, const char *rawName, const QString &name, DirectoryEntry &entry)
{
    struct stat st;
    if (::fstatat(directoryFd, rawName, &st, 0) != 0
        && ::fstatat(directoryFd, rawName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const bool isDirectory = S_ISDIR(st.st_mode);
    entry.name = name;
    entry.attributes = isDirectory ? FileAttribute::Directory : FileAttribute::Archive;
    if (isReadOnlyMode(st.st_mode))
        entry.attributes |= FileAttribute::ReadOnly;
    if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String(".."))
        entry.attributes |= FileAttribute::Hidden;
    entry.size = isDirectory ? 0 : qint64(st.st_size);
    entry.dosTime = dosDateTime(st.st_mtim.tv_sec);
    return true;
}

struct SortedEntry {
    QString key;
    DirectoryEntry entry;
};

} // namespace

QString listingFailure(const QString &hostDirectory)
{
    DIR *dir = ::opendir(toHostName(hostDirectory).constData());
    if (!dir)
        return systemReason(errno);
    ::closedir(dir);
    return {};
}

bool listingMaskMatches(const QString &name, const QString &mask)
{
    return upperMaskMatches(upperCase(name), upperCase(mask));
}

QList<DirectoryEntry> listDirectory(const QString &windowsPattern)
{
    const QString pattern = expandFileName(windowsPattern);
    const QString directory = directoryPart(pattern);
    const QString mask = upperCase(fileNamePart(pattern));
    if (mask.isEmpty())
        return {};
    const QString host = hostPath(directory);
    if (host.isEmpty())
        return {};
    DIR *dir = ::opendir(toHostName(host).constData());
    if (!dir)
        return {};
    const int fd = ::dirfd(dir);

    QList<DirectoryEntry> result;
    // A drive root has no "." and "..", like an NTFS volume's root.
    const bool isDriveRoot = directory.size() <= 3;
    if (!isDriveRoot) {
        for (const char *dots : {".", ".."}) {
            const QString name = QString::fromLatin1(dots);
            DirectoryEntry entry;
            if (upperMaskMatches(name, mask) && describe(fd, dots, name, entry))
                result.append(entry);
        }
    }

    QList<SortedEntry> sorted;
    while (const dirent *raw = ::readdir(dir)) {
        if (std::strcmp(raw->d_name, ".") == 0 || std::strcmp(raw->d_name, "..") == 0)
            continue;
        const QString name = fromHostName(raw->d_name);
        QString key = upperCase(name);
        if (!upperMaskMatches(key, mask))
            continue;
        DirectoryEntry entry;
        if (describe(fd, raw->d_name, name, entry))
            sorted.append({std::move(key), std::move(entry)});
    }
    ::closedir(dir);

    std::sort(sorted.begin(), sorted.end(), [](const SortedEntry &a, const SortedEntry &b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return byKey != 0 ? byKey < 0 : a.entry.name < b.entry.name;
    });
    result.reserve(result.size() + sorted.size());
    for (SortedEntry &item : sorted)
        result.append(std::move(item.entry));
    return result;
}

} // namespace platform
