// SPDX-License-Identifier: MIT
#include "Renewal.h"

#include "DefinitionReads.h"
#include "LibraryCollector.h"

#include "fileutils/FileUtils.h"
#include "platform/DirectoryListing.h"
#include "platform/Errors.h"
#include "platform/WinPath.h"

#include <QLocale>

namespace catalogue {

void requireListableFolder(const QString &windowsFolder)
{
    // The Windows path is turned into its host path before listing; an empty failure text means
    // the folder can be listed.
    const QString failure = platform::listingFailure(platform::hostPath(windowsFolder));
    if (!failure.isEmpty())
        throw platform::FolderListError(windowsFolder, failure);
}

QString tooManyDefinitionFiles(const QString &folder)
{
    return QStringLiteral("the folder %1 holds more than %2 definition files, the most that one file search of "
                          "Chipsift delivers")
            .arg(folder, QLocale(QLocale::English).toString(fileutils::MaxDeliveredNames));
}

QStringList findDefinitionFiles(const QString &folder)
{
    // No folder checks the current directory, and a named one is expanded first. The check runs
    // before the search, so a folder that cannot be listed raises rather than yielding no files.
    requireListableFolder(folder.isEmpty() ? platform::currentDirectory() : platform::expandFileName(folder));
    const QString mask = QStringLiteral("*.mlk");
    QStringList found;
    // With no folder the bare mask searches the current directory; otherwise the mask follows the
    // folder and a delimiter, so "C:\Defs" is searched as "C:\Defs\*.mlk".
    fileutils::FindFiles(folder.isEmpty() ? mask : platform::withTrailingDelimiter(folder) + mask,
                         fileutils::EveryAttribute, fileutils::InclusiveAttrMode, false, found, false,
                         fileutils::BareNames, fileutils::AnyCount);
    return found;
}

QString definitionFolder()
{
    return platform::hostPath(platform::currentDirectory());
}

QString mcuNameOf(const QString &definitionFileName)
{
    // Removes as many characters from the end as the extension part holds, keeping whatever
    // precedes it.
    return definitionFileName.chopped(platform::extensionPart(definitionFileName).size());
}

QStringList distinctLibraries(QStringList collected)
{
    LibraryCollector collector;
    collector.add(collected);
    return collector.distinct();
}

RenewalResult scanDefinitionFiles(const QStringList &definitionFiles,
                                  const std::function<void(const QString &mcu)> &mcuListed)
{
    RenewalResult result;
    LibraryCollector collected;
    readDefinitions(definitionFiles, [&](qsizetype index, const DefinitionRead &read) {
        // The MCU is appended and reported before librariesOrThrow, so a failing file still leaves
        // its MCU listed when the throw leaves the scan.
        const QString mcu = mcuNameOf(definitionFiles.at(index));
        result.mcus.append(mcu);
        if (mcuListed)
            mcuListed(mcu);
        collected.add(read.librariesOrThrow());
        return true;
    });
    result.libraries = collected.distinct();
    return result;
}

RenewalResult scanDefinitionFiles(const std::function<void(const QString &mcu)> &mcuListed)
{
    return scanDefinitionFiles(findDefinitionFiles(), mcuListed);
}

} // namespace catalogue
