#include "DefinitionReads.h"

#include "McuDefinition.h"

void readDefinitions(const QStringList &mcuNames,
                     const std::function<bool(qsizetype index, const DefinitionRead &read)> &take)
{
    DefinitionRead read;
    for (qsizetype index = 0; index < mcuNames.size(); ++index) {
        read.error = nullptr;
        try {
            ReadMcuLibraries(mcuNames.at(index), read.libraries);
        } catch (...) {
            read.libraries.clear();
            read.error = std::current_exception();
        }
        if (!take(index, read))
            return;
    }
}
