// The definition reader on any bytes: it must give the library names or the reader's own errors,
// never crash, hang or eat memory. Its result must also equal that of the block rules applied
// literally to the decoded lines (the tests' reference), so the raw-byte fast path cannot drift.

#include "FuzzWorkspace.h"

#include "catalogue/McuDefinition.h"
#include "PlainReader.h"
#include "ReaderOutcome.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FuzzWorkspace &workspace = FuzzWorkspace::instance();
    workspace.write(QStringLiteral("FUZZ.mlk"), bytes);

    // Asked for by another letter case and without extension, as the MCU list names it.
    workspace.enter();
    const ReaderOutcome reader = outcomeOf([] {
        QStringList names = {QStringLiteral("left over from the caller")};
        ReadMcuLibraries(QStringLiteral("fuzz"), names);
        return names;
    });
    workspace.leave();
    const ReaderOutcome plain = outcomeOf([&] { return plainLibraryBlockNames(bytes); });

    requireSameOutcome("ReadMcuLibraries", reader, plain);
    return 0;
}
