#include "CatalogueFiles.h"

namespace {

QStringList loadRemembering(const QString &path, platform::TextEncoding &encoding)
{
    platform::TextLines loaded = platform::loadTextLines(path);
    encoding = loaded.encoding;
    return loaded.lines;
}

} // namespace

CataloguePaths cataloguePathsOf(const QString &StartDir, const QString &TypeCaption)
{
    const QString stem = StartDir + QLatin1Char('\\') + TypeCaption;
    return {stem + QStringLiteral("_mcus.txt"), stem + QStringLiteral("_libs.txt")};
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
    platform::saveTextLines(path, mcus, m_mcuEncoding);
}

void CatalogueStore::saveLibraries(const QString &path, const QStringList &libraries) const
{
    platform::saveTextLines(path, libraries, m_libraryEncoding);
}
