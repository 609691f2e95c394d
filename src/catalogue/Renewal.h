// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace catalogue {

// The definition files of a folder (the current directory when none is named): every entry matching
// "*.mlk", bare names with their extension, in listing order. A folder that cannot be listed (gone,
// no folder, not readable) raises platform::FolderListError, so that it never passes for one without
// definition files; more names than one search delivers raise platform::RangeError.
QStringList findDefinitionFiles(const QString &folder = QString());

// Raises the platform::FolderListError of findDefinitionFiles when the folder (a Windows path) cannot
// be listed.
void requireListableFolder(const QString &windowsFolder);

// Why the definition files of a folder of more names than one search delivers are not answered:
// the folder and the limit.
QString tooManyDefinitionFiles(const QString &folder);

// The folder that findDefinitionFiles reads (the current directory), as the host path it resolves to.
QString definitionFolder();

// A definition file's name without its extension.
QString mcuNameOf(const QString &definitionFileName);

// The library list of a renewal: the collected names in the locale order, each text (letter case
// counting) once; the texts the locale comparison finds equal follow each other in code-unit order.
QStringList distinctLibraries(QStringList collected);

struct RenewalResult {
    QStringList mcus;
    QStringList libraries;
};

// Lists every definition file's MCU and collects the libraries of all of them. Every MCU is reported
// through mcuListed before its file is read, so a caller that lists MCUs as they come keeps the ones
// listed before a failing file. Nothing is written.
RenewalResult scanDefinitionFiles(const QStringList &definitionFiles,
                                  const std::function<void(const QString &mcu)> &mcuListed = {});
// The same over findDefinitionFiles().
RenewalResult scanDefinitionFiles(const std::function<void(const QString &mcu)> &mcuListed = {});

} // namespace catalogue
