// SPDX-License-Identifier: MIT
#include "WineFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace platform {

namespace {

void addFontsOf(const QDir &folder)
{
    for (const QString &file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

} // namespace

void addWineFonts()
{
#ifdef Q_OS_WIN
    // Windows itself always has Tahoma; Wine's drive Z: is the Linux root.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        addFontsOf(QDir(QStringLiteral("Z:/usr/share/wine/fonts")));
#else
    addFontsOf(QDir(QStringLiteral("/usr/share/wine/fonts")));
#endif
}

} // namespace platform
