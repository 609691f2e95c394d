// SPDX-License-Identifier: MIT
#include "WineFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace platform {

void addWineFonts()
{
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    for (const QString &file : wineFonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(wineFonts.filePath(file));
}

} // namespace platform
