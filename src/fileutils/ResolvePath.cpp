// SPDX-License-Identifier: MIT
#include "FileUtils.h"

#include "DotNames.h"

#include "platform/DirectoryListing.h"
#include "platform/WinPath.h"

namespace fileutils {

namespace {

// Turns a path that may hold wildcards into the existing directory it names. ResolvePath trims the
// input (empty becomes "."), expands it and returns it at once if it exists; otherwise it splits
// it at "\", drops blank components and walks them from the left. Each component is taken as it
// stands when that directory exists, or else replaced by the first sub-directory its pattern
// lists. Example: C:\Pro*\App, with C:\Programs holding App, gives C:\Programs\App\; an unmatched
// component gives the empty string.
QString withDelimiterAsAsked(const QString &path, bool withDelimiter)
{
    return withDelimiter ? platform::withTrailingDelimiter(path) : platform::withoutTrailingDelimiter(path);
}

// The first sub-directory that the pattern lists, as stored on disk; empty if none.
QString firstMatchingDirectory(const QString &pattern)
{
    for (const platform::DirectoryEntry &entry : platform::listDirectory(pattern)) {
        if ((entry.attributes & platform::FileAttribute::Directory) && !isDotName(entry.name))
            return entry.name;
    }
    return QString();
}

} // namespace

QString ResolvePath(const QString &Path, bool WithDelimiter)
{
    QStringList trimmed{Path};
    CleanLines(trimmed, lcTrim);
    const QString path = trimmed.first().isEmpty() ? QStringLiteral(".") : trimmed.first();

    const QString expanded = platform::expandFileName(path);
    if (expanded.isEmpty())
        return QString();
    if (platform::directoryExists(expanded))
        return withDelimiterAsAsked(expanded, WithDelimiter);

    QStringList components;
    SplitAtChar(expanded, components, QLatin1Char('\\'));
    CleanLines(components, lcDropBlankLines | lcTrim);
    if (components.isEmpty())
        return QString();
    if (expanded.startsWith(QLatin1Char('\\')))
        components.first().prepend(QLatin1Char('\\'));

    QString walked;
    for (const QString &component : std::as_const(components)) {
        if (platform::directoryExists(walked + component + QLatin1Char('\\'))) {
            walked += component + QLatin1Char('\\');
            continue;
        }
        const QString stored = firstMatchingDirectory(walked + component);
        if (stored.isEmpty())
            return QString();
        walked += stored + QLatin1Char('\\');
    }
    return withDelimiterAsAsked(walked, WithDelimiter);
}

} // namespace fileutils
