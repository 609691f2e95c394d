// SPDX-License-Identifier: MIT
// The parallel read over a few definition files, one of them the fuzzer's input among generated ones.
// The input's first bytes choose the number of reading threads, where the fuzzed file stands in the
// list and after which result the taker stops. Every result must be handed over once, in list order,
// up to the stop, each equal to what the sequential reader gives for that file.

#include "FuzzWorkspace.h"

#include "DefinitionFile.h"
#include "catalogue/DefinitionReads.h"
#include "catalogue/McuDefinition.h"
#include "platform/Errors.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int GoodFiles = 7;

QString outcomeOf(const catalogue::DefinitionRead &read)
{
    try {
        return read.librariesOrThrow().join(u'|');
    } catch (const platform::Error &error) {
        return QStringLiteral("error: ") + error.message();
    }
}

QString sequentialOutcomeOf(const QString &mcu)
{
    catalogue::DefinitionRead read;
    try {
        catalogue::ReadMcuLibraries(mcu, read.libraries);
    } catch (...) {
        read.error = std::current_exception();
    }
    return outcomeOf(read);
}

// The generated files, written once: G0 ... G6, each with its own libraries (G3 in UTF-8).
void writeGoodFiles(const FuzzWorkspace &workspace)
{
    for (int i = 0; i < GoodFiles; ++i) {
        QStringList libraries = {QStringLiteral("CAN"), QStringLiteral("L%1").arg(i)};
        for (int extra = 0; extra < i * 5; ++extra)
            libraries.append(QStringLiteral("X%1").arg(extra));
        workspace.write(
                QStringLiteral("G%1.mlk").arg(i),
                definitionFile(libraries, i == 3 ? platform::TextEncoding::Utf8 : platform::TextEncoding::Ansi));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int readers = 1 + data[0] % 8;
    const int brokenAt = data[1] % (GoodFiles + 1);
    const int stopAfter = data[2] % (GoodFiles + 2); // GoodFiles + 1: never stops
    const FuzzWorkspace &workspace = FuzzWorkspace::instance();
    static const bool written = (writeGoodFiles(workspace), true);
    (void)written;
    workspace.write(QStringLiteral("BROKEN.mlk"),
                    QByteArray(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3)));

    QStringList mcus;
    for (int i = 0; i < GoodFiles; ++i)
        mcus.append(QStringLiteral("G%1").arg(i));
    mcus.insert(brokenAt, QStringLiteral("broken")); // another letter case, as the MCU list may have it

    workspace.enter();
    QStringList expected;
    for (const QString &mcu : mcus)
        expected.append(sequentialOutcomeOf(mcu));
    QStringList handedOver;
    catalogue::readDefinitions(
            mcus,
            [&](qsizetype index, const catalogue::DefinitionRead &read) {
                if (index != handedOver.size())
                    handedOver.append(QStringLiteral("out of order: %1").arg(index));
                handedOver.append(outcomeOf(read));
                return index != stopAfter;
            },
            readers);
    workspace.leave();

    expected = expected.mid(0, stopAfter + 1);
    if (handedOver != expected) {
        std::fprintf(stderr, "readers %d, fuzzed file at %d, stop after %d\n", readers, brokenAt, stopAfter);
        for (qsizetype i = 0; i < std::max(handedOver.size(), expected.size()); ++i)
            std::fprintf(stderr, "%lld: [%s] expected [%s]\n", static_cast<long long>(i),
                         qPrintable(handedOver.value(i)), qPrintable(expected.value(i)));
        std::abort();
    }
    return 0;
}
