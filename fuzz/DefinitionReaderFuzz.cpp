// The definition reader on any bytes: it must give the library names or the reader's own errors,
// never crash, hang or eat memory. Its result must also equal that of the block rules applied
// literally to the decoded lines (the tests' reference), so the raw-byte fast path cannot drift.

#include "FuzzWorkspace.h"

#include "catalogue/McuDefinition.h"
#include "platform/Errors.h"
#include "PlainReader.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Outcome {
    QStringList names;
    QString error; // empty when the block was read
};

template <typename Read> Outcome outcomeOf(Read read)
{
    Outcome outcome;
    try {
        outcome.names = read();
    } catch (const platform::Error &error) {
        outcome.error = error.message();
        outcome.names.clear();
    }
    return outcome;
}

void report(const char *what, const Outcome &outcome)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(outcome.error));
    for (const QString &name : outcome.names)
        std::fprintf(stderr, "  [%s]\n", qPrintable(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FuzzWorkspace &workspace = FuzzWorkspace::instance();
    workspace.write(QStringLiteral("FUZZ.mlk"), bytes);

    // Asked for by another letter case and without extension, as the MCU list names it.
    workspace.enter();
    const Outcome reader = outcomeOf([] {
        QStringList names = {QStringLiteral("left over from the caller")};
        ReadMcuLibraries(QStringLiteral("fuzz"), names);
        return names;
    });
    workspace.leave();
    const Outcome plain = outcomeOf([&] { return plainLibraryBlockNames(bytes); });

    if (reader.names != plain.names || reader.error != plain.error) {
        report("ReadMcuLibraries", reader);
        report("plain rules", plain);
        std::abort();
    }
    return 0;
}
