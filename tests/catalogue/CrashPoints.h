// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/CatalogueFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What tst_crashpoints and the writes it kills (crashpoint_writes) agree on: the files, the old and
// the new content, and the markers around the writes.
namespace crashpoints {

inline constexpr char BeginMarker[] = "/chipsift-crashpoints-begin";
inline constexpr char EndMarker[] = "/chipsift-crashpoints-end";

inline const QString WorkFolder = QStringLiteral("C:\\Work");
inline const QString SettingsFile = QStringLiteral("C:\\Work\\Chipsift.ini");
inline const QString TypeCaption = QStringLiteral("mC - PIC");
inline const QString OldDefsFolder = QStringLiteral("/old/Defs");
inline const QString NewDefsFolder = QStringLiteral("/new/Defs");

inline const QByteArray OldSettings("[PIC]\r\nmP=C:\\Old\r\n[TypeSelection]\r\nValue=0\r\n");
// A key added to its section: the file grows, so an in-place write claims space first.
inline const QByteArray NewSettings("[PIC]\r\nmP=C:\\Old\r\nmC=/new/Defs\r\n[TypeSelection]\r\nValue=0\r\n");
// The editor's save: longer than the old text, a NUL kept.
inline const QByteArray SetupText = QByteArrayLiteral(
        "[PIC]\r\nmP=C:\\Setup\r\n; kept \0 after a NUL\r\n[TypeSelection]\r\nValue=1\r\n");

inline const QStringList OldMcus = {QStringLiteral("P10F200"), QStringLiteral("P12F675")};
inline const QStringList OldLibraries = {QStringLiteral("ADC")};
inline const QStringList NewMcus = {QStringLiteral("P16F84A"), QStringLiteral("P18F4550"), QStringLiteral("P18F45K22")};
inline const QStringList NewLibraries = {QStringLiteral("ADC"), QStringLiteral("CAN"), QStringLiteral("SPI")};

inline catalogue::CataloguePaths cataloguePaths()
{
    return catalogue::cataloguePathsOf(WorkFolder, TypeCaption);
}

} // namespace crashpoints
