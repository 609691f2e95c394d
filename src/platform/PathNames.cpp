// SPDX-License-Identifier: MIT
#include "WinPath.h"

#include <algorithm>

// The path-string functions: text only, the same on every system.
namespace platform {

namespace {

const QChar PathDelimiter = QLatin1Char('\\');
const QChar DriveDelimiter = QLatin1Char(':');

qsizetype lastDelimiter(const QString &path)
{
    return std::max(path.lastIndexOf(PathDelimiter), path.lastIndexOf(DriveDelimiter));
}

// Index of the extension's ".", or -1.
qsizetype extensionStart(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > lastDelimiter(path) ? dot : -1;
}

} // namespace

QString fileNamePart(const QString &path)
{
    return path.mid(lastDelimiter(path) + 1);
}

QString directoryPart(const QString &path)
{
    return path.left(lastDelimiter(path) + 1);
}

QString extensionPart(const QString &path)
{
    const qsizetype dot = extensionStart(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString changeFileExtension(const QString &path, const QString &newExtension)
{
    const qsizetype dot = extensionStart(path);
    return (dot < 0 ? path : path.left(dot)) + newExtension;
}

QString withTrailingDelimiter(const QString &path)
{
    return path.endsWith(PathDelimiter) ? path : path + PathDelimiter;
}

QString withoutTrailingDelimiter(const QString &path)
{
    return path.endsWith(PathDelimiter) ? path.chopped(1) : path;
}

} // namespace platform
