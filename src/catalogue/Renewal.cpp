#include "Renewal.h"

#include "McuDefinition.h"

#include "fileutils/FileUtils.h"
#include "platform/Collation.h"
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

QStringList dropExactRepeats(const QStringList &sorted)
{
    QStringList distinct;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted.at(i) != sorted.at(i - 1))
            distinct.append(sorted.at(i));
    }
    return distinct;
}

QStringList distinctLibraries(QStringList collected)
{
    platform::sortTexts(collected);
    return dropExactRepeats(collected);
}

RenewalResult scanDefinitionFiles(const QStringList &definitionFiles,
                                  const std::function<void(const QString &mcu)> &mcuListed)
{
    RenewalResult result;
    QStringList collected;
    QStringList libraries;
    for (const QString &fileName : definitionFiles) {
        const QString mcu = mcuNameOf(fileName);
        result.mcus.append(mcu);
        if (mcuListed)
            mcuListed(mcu);
        ReadMcuLibraries(fileName, libraries);
        collected.append(libraries);
    }
    result.libraries = distinctLibraries(std::move(collected));
    return result;
}

RenewalResult scanDefinitionFiles(const std::function<void(const QString &mcu)> &mcuListed)
{
    return scanDefinitionFiles(findDefinitionFiles(), mcuListed);
}
