#include "Renewal.h"

#include "McuDefinition.h"

#include "fileutils/FileUtils.h"
#include "platform/Collation.h"
#include "platform/WinPath.h"

#include <QHash>

#include <array>
#include <numeric>
#include <vector>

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

// Whether two names are the same text: names the reader shares have the same data, which is
// cheaper to tell than comparing their text.
bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

QStringList dropExactRepeats(const QStringList &sorted)
{
    QStringList distinct;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i == 0 || !sameText(sorted.at(i), sorted.at(i - 1)))
            distinct.append(sorted.at(i));
    }
    return distinct;
}

QStringList distinctLibraries(QStringList collected)
{
    // Tens of thousands of names, but only dozens of different ones: the locale comparison ranks the
    // different ones (the string list's sort, equal names sharing a rank), then the collection is
    // ordered by rank. Names of one rank keep their collection order, one of the orders the sort
    // leaves open.
    QHash<QString, qsizetype> formIndex;
    QStringList forms;
    std::vector<qsizetype> itemForms;
    itemForms.reserve(size_t(collected.size()));
    // The reader shares equal names, so a few slots by data address find nearly every name without
    // hashing its text. The collection keeps all data alive, so an address names one text throughout.
    struct Recent {
        const QChar *data = nullptr;
        qsizetype size = -1;
        qsizetype form = 0;
    };
    std::array<Recent, 509> recent; // a prime count spreads addresses that lie a fixed step apart
    for (const QString &name : std::as_const(collected)) {
        Recent &slot = recent[quintptr(name.constData()) % recent.size()];
        if (slot.data != name.constData() || slot.size != name.size()) {
            auto found = formIndex.constFind(name);
            if (found == formIndex.constEnd()) {
                found = formIndex.insert(name, forms.size());
                forms.append(name);
            }
            slot = {name.constData(), name.size(), found.value()};
        }
        itemForms.push_back(slot.form);
    }

    QStringList ranked = forms;
    platform::sortTexts(ranked);
    std::vector<qsizetype> rankOfForm(size_t(forms.size()));
    qsizetype rankCount = 0;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        if (i == 0 || platform::compareText(ranked.at(i - 1), ranked.at(i)) != 0)
            ++rankCount;
        rankOfForm[size_t(formIndex.value(ranked.at(i)))] = rankCount - 1;
    }

    std::vector<qsizetype> rankStart(size_t(rankCount) + 1, 0);
    for (qsizetype form : itemForms)
        ++rankStart[size_t(rankOfForm[size_t(form)]) + 1];
    std::partial_sum(rankStart.begin(), rankStart.end(), rankStart.begin());
    QStringList sorted(collected.size());
    for (qsizetype form : itemForms)
        sorted[rankStart[size_t(rankOfForm[size_t(form)])]++] = forms.at(form);
    return dropExactRepeats(sorted);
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
