#include "LibraryMatch.h"

#include "McuDefinition.h"

#include "platform/Collation.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Membership of one ticked library by the locale comparison. The MCUs draw their names from a few
// dozen, so each name is compared once per run and the answer kept.
class LibraryMembership {
public:
    explicit LibraryMembership(const QString &library) : m_library(library) {}

    bool isIn(const QStringList &libraries)
    {
        if (libraries.contains(m_library))
            return true;
        return std::any_of(libraries.cbegin(), libraries.cend(), [this](const QString &name) { return equals(name); });
    }

private:
    bool equals(const QString &name)
    {
        auto known = m_equal.constFind(name);
        if (known == m_equal.constEnd())
            known = m_equal.insert(name, platform::compareText(name, m_library) == 0);
        return known.value();
    }

    QString m_library;
    QHash<QString, bool> m_equal;
};

} // namespace

void matchMcus(const QStringList &tickedMcus, const QStringList &tickedLibraries,
               const std::function<void(const QString &mcu)> &matched)
{
    std::vector<LibraryMembership> required(tickedLibraries.cbegin(), tickedLibraries.cend());
    QStringList libraries;
    for (const QString &mcu : tickedMcus) {
        ReadMcuLibraries(mcu, libraries);
        // Stops at the first ticked library the MCU lacks.
        const bool hasAll = std::all_of(required.begin(), required.end(),
                                        [&libraries](LibraryMembership &library) { return library.isIn(libraries); });
        if (hasAll)
            matched(mcu);
    }
}
