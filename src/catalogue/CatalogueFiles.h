#pragma once

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

// The two catalogue files of a compiler type, in StartDir.
struct CataloguePaths {
    QString mcus;
    QString libraries;
};

CataloguePaths cataloguePathsOf(const QString &StartDir, const QString &TypeCaption);

// Loads and saves the two lists; each list is saved in the encoding it was last loaded with
// (Windows-1252 until it has been loaded), but in UTF-8 with its mark where Windows-1252 lacks a
// character of one of its names.
class CatalogueStore {
public:
    QStringList loadMcus(const QString &path);
    QStringList loadLibraries(const QString &path);
    void saveMcus(const QString &path, const QStringList &mcus) const;
    void saveLibraries(const QString &path, const QStringList &libraries) const;

private:
    platform::TextEncoding m_mcuEncoding = platform::TextEncoding::Ansi;
    platform::TextEncoding m_libraryEncoding = platform::TextEncoding::Ansi;
};
