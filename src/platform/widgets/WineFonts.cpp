// SPDX-License-Identifier: MIT
#include "WineFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <utility>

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
    // Without Courier New the editor's text would fall back to a proportional face (Wine's bold
    // System font); Debian's metric twins stand in for it and for Times New Roman, as fontconfig
    // lets them on Linux.
    const std::pair<QString, QString> twins[] = {
            {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
            {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}};
    for (const auto &[designed, twin] : twins) {
        if (QFontDatabase::hasFamily(designed))
            continue;
        if (!QFontDatabase::hasFamily(twin))
            addFontsOf(QDir(QStringLiteral("Z:/usr/share/fonts/truetype/liberation")));
        QFont::insertSubstitution(designed, twin);
    }
#else
    addFontsOf(QDir(QStringLiteral("/usr/share/wine/fonts")));
#endif
}

} // namespace platform
