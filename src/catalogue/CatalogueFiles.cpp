// SPDX-License-Identifier: MIT
#include "CatalogueFiles.h"

#include "platform/WinPath.h"
#include "settings/CompilerTypes.h"

#include <algorithm>

namespace catalogue {

namespace {

// Hands back the lines and records the encoding they were read in, in the field of the list, so
// that the next save of that list can reuse it.
QStringList loadRemembering(const QString &path, platform::TextEncoding &encoding)
{
    platform::TextLines loaded = platform::loadTextLines(path);
    encoding = loaded.encoding;
    return loaded.lines;
}

// A list with a name Windows-1252 lacks is written in UTF-8 with its mark, which the loader reads;
// in ANSI that name would come back as question marks.
platform::TextEncoding encodingFor(platform::TextEncoding loaded, const QStringList &names)
{
    // Only ANSI can switch. A list loaded in UTF-8 stays UTF-8 even when every name would fit. An
    // empty list passes all_of and stays ANSI.
    if (loaded != platform::TextEncoding::Ansi)
        return loaded;
    const bool fits = std::all_of(names.begin(), names.end(),
                                  [](const QString &name) { return platform::ansiHolds(name); });
    return fits ? platform::TextEncoding::Ansi : platform::TextEncoding::Utf8;
}

} // namespace

// Backslash-joined host paths: a StartDir of C:\x and a caption of Foo give C:\x\Foo_mcus.txt,
// C:\x\Foo_libs.txt and C:\x\Foo_defs.txt, the last being the folder record.
CataloguePaths cataloguePathsOf(const QString &StartDir, const QString &TypeCaption)
{
    const QString stem = StartDir + QLatin1Char('\\') + TypeCaption;
    return {stem + QStringLiteral("_mcus.txt"), stem + QStringLiteral("_libs.txt"), stem + QStringLiteral("_defs.txt")};
}

// Cases in order: no MCU file gives false; no record gives true only if the library file exists;
// an existing record must be exactly one line equal to folder, so an emptied record of zero lines
// gives false.
bool catalogueMadeFrom(const CataloguePaths &paths, const QString &folder)
{
    if (!platform::fileExists(paths.mcus))
        return false;
    if (!platform::fileExists(paths.source))
        return platform::fileExists(paths.libraries);
    const QStringList record = platform::loadTextLines(paths.source).lines;
    return record.size() == 1 && record.first() == folder;
}

QStringList CatalogueStore::loadMcus(const QString &path)
{
    return loadRemembering(path, m_mcuEncoding);
}

QStringList CatalogueStore::loadLibraries(const QString &path)
{
    return loadRemembering(path, m_libraryEncoding);
}

void CatalogueStore::saveMcus(const QString &path, const QStringList &mcus) const
{
    platform::saveTextLines(path, mcus, encodingFor(m_mcuEncoding, mcus));
}

void CatalogueStore::saveLibraries(const QString &path, const QStringList &libraries) const
{
    platform::saveTextLines(path, libraries, encodingFor(m_libraryEncoding, libraries));
}

void CatalogueStore::save(const CataloguePaths &paths, const QStringList &mcus, const QStringList &libraries,
                          const QString &folder) const
{
    // Empties the record first and writes the folder last; the header explains why this order
    // matters.
    platform::saveTextLines(paths.source, {}, platform::TextEncoding::Utf8);
    saveMcus(paths.mcus, mcus);
    saveLibraries(paths.libraries, libraries);
    // UTF-8 whatever the lists' encoding: a host path may hold any character.
    platform::saveTextLines(paths.source, {folder}, platform::TextEncoding::Utf8);
}

void repairCatalogueFiles(const CataloguePaths &paths)
{
    for (const QString &path : {paths.mcus, paths.libraries, paths.source})
        platform::repairFileWrites(path);
}

void repairCatalogues(const QString &StartDir)
{
    // Covers each caption in settings::TypeCaptions, whether or not its files exist.
    for (const QString &caption : settings::TypeCaptions)
        repairCatalogueFiles(cataloguePathsOf(StartDir, caption));
}

} // namespace catalogue
