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
    // The later of the last '\' and the last ':' ends the folder part. When neither occurs this is
    // -1, so callers adding 1 start at 0: "C:name.txt" splits after the ':', and "name.txt" is all
    // file name.
    return std::max(path.lastIndexOf(PathDelimiter), path.lastIndexOf(DriveDelimiter));
}

// Index of the extension's ".", or -1.
qsizetype extensionStart(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last delimiter belongs to a folder, so "dir.x\file" has no extension.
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
    // The dot is kept: "a\b.tar.gz" gives ".gz".
    return dot < 0 ? QString() : path.mid(dot);
}

QString changeFileExtension(const QString &path, const QString &newExtension)
{
    const qsizetype dot = extensionStart(path);
    // No dot is added: "a.txt" with ".bak" gives "a.bak", and "a" gives "a.bak" too.
    return (dot < 0 ? path : path.left(dot)) + newExtension;
}

QString expandFileNameFrom(const QString &folder, const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('/'), PathDelimiter);
    const bool onDrive = name.size() >= 2 && name.at(1) == DriveDelimiter;
    // "X:\..." and "\\..." paths are already full and come back exactly as given, forward slashes
    // included.
    const bool full = onDrive ? name.mid(2).startsWith(PathDelimiter) : name.startsWith(QStringLiteral("\\\\"));
    if (name.isEmpty() || full)
        return path;
    QString joined;
    if (onDrive) {
        // "D:x" joins onto folder only when folder is on drive D; otherwise it goes to that
        // drive's root. With folder "C:\work" it gives "D:\x".
        const bool sameDrive = folder.startsWith(name.left(2), Qt::CaseInsensitive);
        joined = withTrailingDelimiter(sameDrive ? folder : name.left(2)) + name.mid(2);
    } else if (name.startsWith(PathDelimiter)) {
        // A rooted "\x" keeps only the first two characters of folder, its drive: "C:\work" gives
        // "C:\x".
        joined = folder.left(2) + name;
    } else {
        joined = withTrailingDelimiter(folder) + name;
    }
    return expandFileName(joined);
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
