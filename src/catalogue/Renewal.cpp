#include "Renewal.h"

#include "DefinitionReads.h"

#include "fileutils/FileUtils.h"
#include "platform/Collation.h"
#include "platform/WinPath.h"

#include <QHash>

#include <array>
#include <map>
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

// The string list's sort as an order: names it finds equal are one key.
struct LocaleOrder {
    bool operator()(const QString &a, const QString &b) const { return platform::compareText(a, b) < 0; }
};

// Gathers the libraries of one MCU after another and gives distinctLibraries of all of them without
// keeping every name. The sort puts names the locale comparison finds equal side by side (in their
// collection order, one of the orders it leaves open), and the walk then drops each name that is
// exactly the one before it. So each set of equal names (a group) keeps only its different texts
// ("forms") in the order they came, a form that repeats the one before it in its group not kept again.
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
            collect(slot.form);
        }
    }

    // The groups in the locale order, each with its forms as they came.
    QStringList distinct() const
    {
        QStringList distinct;
        for (const auto &[firstForm, group] : m_groupOf) {
            for (qsizetype form : m_groupForms[size_t(group)])
                distinct.append(m_forms[size_t(form)].text);
        }
        return distinct;
    }

private:
    struct Form {
        QString text;
        qsizetype group;
    };
    struct Recent {
        QString name;
        qsizetype form = 0;
    };

    qsizetype formOf(const QString &name)
    {
        auto found = m_formIndex.constFind(name);
        if (found == m_formIndex.constEnd()) {
            const auto group = m_groupOf.try_emplace(name, qsizetype(m_groupForms.size())).first->second;
            if (group == qsizetype(m_groupForms.size()))
                m_groupForms.emplace_back();
            found = m_formIndex.insert(name, qsizetype(m_forms.size()));
            m_forms.push_back({name, group});
        }
        return found.value();
    }

    void collect(qsizetype form)
    {
        std::vector<qsizetype> &forms = m_groupForms[size_t(m_forms[size_t(form)].group)];
        if (forms.empty() || forms.back() != form)
            forms.push_back(form);
    }

    QHash<QString, qsizetype> m_formIndex;
    std::vector<Form> m_forms;
    std::map<QString, qsizetype, LocaleOrder> m_groupOf; // a group's first form, in the locale order
    std::vector<std::vector<qsizetype>> m_groupForms;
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
