// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

namespace catalogue {

// The two catalogue files of a compiler type, in StartDir, and beside them the record of the folder
// their definition files were read from.
struct CataloguePaths {
    QString mcus;
    QString libraries;
    QString source;
};

CataloguePaths cataloguePathsOf(const QString &StartDir, const QString &TypeCaption);

// Whether the catalogue files may be loaded instead of renewed for a renewal that would read
// `folder` (a host path): the MCU catalogue exists, and its record names that folder, or both lists
// exist without a record (files made before records were kept). A record left empty by a renewal
// that did not finish names no folder.
bool catalogueMadeFrom(const CataloguePaths &paths, const QString &folder);

// Loads and saves the two lists; each list is saved in the encoding it was last loaded with
// (Windows-1252 until it has been loaded), but in UTF-8 with its mark where Windows-1252 lacks a
// character of one of its names.
// Brings each of the three files back to its old content where a write of it was killed half-way,
// and removes what such writes left beside them.
void repairCatalogueFiles(const CataloguePaths &paths);
// The same for the catalogue files of every compiler type in StartDir.
void repairCatalogues(const QString &StartDir);

class CatalogueStore {
public:
    QStringList loadMcus(const QString &path);
    QStringList loadLibraries(const QString &path);
    void saveMcus(const QString &path, const QStringList &mcus) const;
    void saveLibraries(const QString &path, const QStringList &libraries) const;
    // Both lists, then the record of the folder they were read from. The record is emptied first,
    // made empty where there was none yet, so that a pair left half-written (a kill, a full disk) is
    // never taken for a finished one nor for the files of an older version.
    void save(const CataloguePaths &paths, const QStringList &mcus, const QStringList &libraries,
              const QString &folder) const;

private:
    platform::TextEncoding m_mcuEncoding = platform::TextEncoding::Ansi;
    platform::TextEncoding m_libraryEncoding = platform::TextEncoding::Ansi;
};

} // namespace catalogue
