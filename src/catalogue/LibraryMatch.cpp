#include "LibraryMatch.h"

#include "DefinitionReads.h"

#include "platform/Collation.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Membership of one ticked library by the locale comparison. The MCUs draw their names from a few
// dozen, so each name is compared once per run and the answer kept; the reader shares equal names,
// so a name is looked up by its data, its text compared only to confirm.
class LibraryMembership {
public:
    explicit LibraryMembership(const QString &library) : m_library(library) {}

    bool isIn(const QStringList &libraries)
    {
        return std::any_of(libraries.cbegin(), libraries.cend(), [this](const QString &name) { return equals(name); });
    }

private:
    struct Answer {
        QString name; // keeps the data alive, so its address names no other text while it is kept
        bool equal;
    };

    bool equals(const QString &name)
    {
        auto known = m_answers.find(name.constData());
        if (known == m_answers.end() || known->second.name != name) {
            const Answer answer{name, name == m_library || platform::compareText(name, m_library) == 0};
            known = m_answers.insert_or_assign(name.constData(), answer).first;
        }
        return known->second.equal;
    }

    QString m_library;
    std::unordered_map<const QChar *, Answer> m_answers;
};

} // namespace

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    std::vector<LibraryMembership> required(tickedLibraries.cbegin(), tickedLibraries.cend());
    readDefinitions(tickedMcus, [&](qsizetype index, const DefinitionRead &read) {
        const QStringList &libraries = read.librariesOrThrow();
        // Stops at the first ticked library the MCU lacks.
        const bool hasAll = std::all_of(required.begin(), required.end(),
                                        [&libraries](LibraryMembership &library) { return library.isIn(libraries); });
        if (hasAll)
            matched(tickedMcus.at(index));
        return true;
    });
}
