// SPDX-License-Identifier: MIT
#include "DirectoryListing.h"

#include "Errors.h"
#include "ListingNames.h"
#include "WinPath.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

// Windows lists the directory and tells each entry's attributes; the masks and the order are the
// program's own, as on Linux, so that both systems list alike (NTFS lists in that order already).
namespace platform {

namespace {

// Last-write time as MS-DOS date (high word) and time (low word), local time; 0 outside 1980-2107.
qint32 dosDateTime(const FILETIME &written)
{
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    return qint32(quint32(date) << 16 | time);
}

DirectoryEntry entryOf(const WIN32_FIND_DATAW &found)
{
    DirectoryEntry entry;
    entry.name = QString::fromWCharArray(found.cFileName);
    entry.attributes = qint32(found.dwFileAttributes);
    const bool isDirectory = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    entry.size = isDirectory ? 0 : qint64(quint64(found.nFileSizeHigh) << 32 | found.nFileSizeLow);
    entry.dosTime = dosDateTime(found.ftLastWriteTime);
    return entry;
}

bool isDots(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace

QString listingFailure(const QString &hostDirectory)
{
    const QString everything = withTrailingDelimiter(QDir::toNativeSeparators(hostDirectory)) + QLatin1Char('*');
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(reinterpret_cast<const wchar_t *>(everything.utf16()), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? QString() : windowsReason(::GetLastError());
    ::FindClose(search);
    return {};
}

QList<DirectoryEntry> listDirectory(const QString &windowsPattern)
{
    const QString pattern = expandFileName(windowsPattern);
    const QString directory = directoryPart(pattern);
    const QString mask = upperCaseName(fileNamePart(pattern));
    if (mask.isEmpty() || directory.isEmpty())
        return {};
    const QString everything = directory + QLatin1Char('*');
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(reinterpret_cast<const wchar_t *>(everything.utf16()), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return {};

    QList<DirectoryEntry> result;
    QList<SortedEntry> sorted;
    do {
        DirectoryEntry entry = entryOf(found);
        QString key = upperCaseName(entry.name);
        if (!upperMaskMatches(key, mask))
            continue;
        if (isDots(entry.name))
            result.append(std::move(entry));
        else
            sorted.append({std::move(key), std::move(entry)});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    // "." before "..", whichever order the file system gave them in.
    std::sort(result.begin(), result.end(),
              [](const DirectoryEntry &a, const DirectoryEntry &b) { return a.name.size() < b.name.size(); });
    appendInNameOrder(result, sorted);
    return result;
}

} // namespace platform
