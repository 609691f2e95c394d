// SPDX-License-Identifier: MIT
#include "DirectoryListing.h"

#include "Errors.h"
#include "FileMode.h"
#include "HostName.h"
#include "ListingNames.h"
#include "WinPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Last-write time as MS-DOS date (high word) and time (low word), local time; 0 outside 1980-2107.
qint32 dosDateTime(time_t time)
{
    // localtime_r converts in the local time zone into a caller-owned struct, so threads do not
    // share a buffer. A failed conversion gives 0, the same as a year out of range.
    struct tm local;
    if (!::localtime_r(&time, &local))
        return 0;
    const int year = local.tm_year + 1900;
    // The date word keeps the year as an offset from 1980 in 7 bits (0 to 127), which is why 2107
    // is the last year that fits.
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
    // The first call follows links. If it fails, as for a dangling link, the second call describes
    // the link itself. If both fail, the caller drops the entry.
    if (::fstatat(directoryFd, rawName, &st, 0) != 0 && ::fstatat(directoryFd, rawName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const bool isDirectory = S_ISDIR(st.st_mode);
    entry.name = name;
    entry.attributes = isDirectory ? FileAttribute::Directory : FileAttribute::Archive;
    if (isReadOnlyMode(st.st_mode))
        entry.attributes |= FileAttribute::ReadOnly;
    // A leading dot marks a hidden name, except for the "." and ".." entries themselves.
    if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String(".."))
        entry.attributes |= FileAttribute::Hidden;
    // A directory's size is reported as 0, as on Windows.
    entry.size = isDirectory ? 0 : qint64(st.st_size);
    entry.dosTime = dosDateTime(st.st_mtim.tv_sec);
    return true;
}

} // namespace

QString listingFailure(const QString &hostDirectory)
{
    DIR *dir = ::opendir(toHostName(hostDirectory).constData());
    if (!dir) {
        // Windows' search names a folder that is not there a path not found, not a file.
        constexpr quint32 PathNotFound = 3;
        // A missing folder gives Windows code 3 (path not found), not the code 2 that systemReason
        // would pick for ENOENT.
        return errno == ENOENT ? windowsReason(PathNotFound) : systemReason(errno);
    }
    ::closedir(dir);
    return {};
}

QList<DirectoryEntry> listDirectory(const QString &windowsPattern)
{
    const QString pattern = expandFileName(windowsPattern);
    const QString directory = directoryPart(pattern);
    const QString mask = upperCaseName(fileNamePart(pattern));
    // A pattern with an empty file-name part lists nothing.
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
        // The dots are matched against the mask and described through the same open directory,
        // just like the other entries.
        for (const char *dots : {".", ".."}) {
            const QString name = QString::fromLatin1(dots);
            DirectoryEntry entry;
            if (upperMaskMatches(name, mask) && describe(fd, dots, name, entry))
                result.append(entry);
        }
    }

    QList<SortedEntry> sorted;
    while (const dirent *raw = ::readdir(dir)) {
        // readdir's own dots are skipped, since they were already added above or left out at a
        // drive root.
        if (std::strcmp(raw->d_name, ".") == 0 || std::strcmp(raw->d_name, "..") == 0)
            continue;
        const QString name = fromHostName(raw->d_name);
        // The upper-cased key is computed once and kept with the entry, so matching and sorting
        // share it.
        QString key = upperCaseName(name);
        if (!upperMaskMatches(key, mask))
            continue;
        DirectoryEntry entry;
        // An entry that vanishes between readdir and fstatat is left out of the listing.
        if (describe(fd, raw->d_name, name, entry))
            sorted.append({std::move(key), std::move(entry)});
    }
    ::closedir(dir);

    // The sorted entries follow any dots already in the result.
    appendInNameOrder(result, sorted);
    return result;
}

} // namespace platform
