// The reader's byte-level work on a buffer in memory (what follows the file's read): no file, so
// many more inputs a second. The buffer is the fuzzer's own, exactly as long as the input, so a read
// past its end is caught. Its names or error must equal the block rules applied literally.

#include "catalogue/LibraryBlock.h"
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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Outcome reader = outcomeOf([&] { return libraryBlockNames(bytes); });
    const Outcome plain = outcomeOf([&] { return plainLibraryBlockNames(bytes); });
    if (reader.names != plain.names || reader.error != plain.error) {
        report("libraryBlockNames", reader);
        report("plain rules", plain);
        std::abort();
    }
    return 0;
}
