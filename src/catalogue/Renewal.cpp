#include "Renewal.h"

#include "DefinitionReads.h"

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

namespace {

// Gathers the libraries of one MCU after another as indexes of their different texts ("forms"), and
// gives distinctLibraries of all of them without keeping tens of thousands of names.
class LibraryCollector {
public:
    void add(const QStringList &names)
    {
        for (const QString &name : names) {
            // The reader shares equal names, so a few slots by data address find nearly every name
            // without hashing its text. A slot keeps its name's data alive, so while it holds it, no
            // other text can have that address. An empty slot matches nothing: every empty text,
            // and no text at all, report one and the same address.
            Recent &slot = m_recent[quintptr(name.constData()) % m_recent.size()];
            if (slot.name.isNull() || slot.name.constData() != name.constData() || slot.name.size() != name.size())
                slot = {name, formOf(name)};
            m_itemForms.push_back(slot.form);
        }
    }

    // The locale comparison ranks the forms (the string list's sort, equal names sharing a rank),
    // then the names are ordered by rank. Names of one rank keep their collection order, one of the
    // orders the sort leaves open. The walk then drops every name that is exactly the one before it:
    // forms are distinct texts, so that is the same form.
    QStringList distinct() const
    {
        QStringList ranked = m_forms;
        platform::sortTexts(ranked);
        std::vector<qsizetype> rankOfForm(size_t(m_forms.size()));
        qsizetype rankCount = 0;
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            if (i == 0 || platform::compareText(ranked.at(i - 1), ranked.at(i)) != 0)
                ++rankCount;
            rankOfForm[size_t(m_formIndex.value(ranked.at(i)))] = rankCount - 1;
        }

        std::vector<qsizetype> rankStart(size_t(rankCount) + 1, 0);
        for (qsizetype form : m_itemForms)
            ++rankStart[size_t(rankOfForm[size_t(form)]) + 1];
        std::partial_sum(rankStart.begin(), rankStart.end(), rankStart.begin());
        std::vector<qsizetype> sortedForms(m_itemForms.size());
        for (qsizetype form : m_itemForms)
            sortedForms[size_t(rankStart[size_t(rankOfForm[size_t(form)])]++)] = form;

        QStringList distinct;
        for (size_t i = 0; i < sortedForms.size(); ++i) {
            if (i == 0 || sortedForms[i] != sortedForms[i - 1])
                distinct.append(m_forms.at(sortedForms[i]));
        }
        return distinct;
    }

private:
    struct Recent {
        QString name;
        qsizetype form = 0;
    };

    qsizetype formOf(const QString &name)
    {
        auto found = m_formIndex.constFind(name);
        if (found == m_formIndex.constEnd()) {
            found = m_formIndex.insert(name, m_forms.size());
            m_forms.append(name);
        }
        return found.value();
    }

    QHash<QString, qsizetype> m_formIndex;
    QStringList m_forms;
    std::vector<qsizetype> m_itemForms;
    std::array<Recent, 509> m_recent; // a prime count spreads addresses that lie a fixed step apart
};

} // namespace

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
