#include "Renewal.h"

#include "LibraryCollector.h"
#include "McuDefinition.h"

#include "fileutils/FileUtils.h"
#include "platform/WinPath.h"

QStringList findDefinitionFiles()
{
    QStringList found;
    FindFiles(QStringLiteral("*.mlk"), 511, 1, false, found, false, 0, 2147483647);
    return found;
}

QString mcuNameOf(const QString &definitionFileName)
{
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
    QStringList libraries;
    for (const QString &fileName : definitionFiles) {
        const QString mcu = mcuNameOf(fileName);
        result.mcus.append(mcu);
        if (mcuListed)
            mcuListed(mcu);
        ReadMcuLibraries(fileName, libraries);
        collected.add(libraries);
    }
    result.libraries = collected.distinct();
    return result;
}

RenewalResult scanDefinitionFiles(const std::function<void(const QString &mcu)> &mcuListed)
{
    return scanDefinitionFiles(findDefinitionFiles(), mcuListed);
}
