// SPDX-License-Identifier: MIT
// The definition reader on any bytes: it must give the library names or the reader's own errors,
// never crash, hang or eat memory. Its result must also equal that of the block rules applied
// literally to the decoded lines (the tests' reference), so the raw-byte fast path cannot drift, nor
// the reading in pieces that stops after the block.

#include "FuzzWorkspace.h"

#include "PlainReader.h"
#include "ReaderOutcome.h"
#include "catalogue/McuDefinition.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void requireSameAsPlainRules(const QByteArray &bytes);

// The input moved so that it starts a little before the edge of the reader's first read (by as many
// bytes as its first byte says, in its own encoding after its byte-order mark): the tags and line
// breaks of short inputs then fall on both sides of the edge, where the reading may stop.
QByteArray movedToFirstReadEdge(const QByteArray &bytes)
{
    const platform::TextEncoding encoding = platform::markedEncoding(bytes);
    const QByteArrayView mark = platform::byteOrderMark(encoding);
    const qsizetype unit = encoding == platform::TextEncoding::Utf16LE || encoding == platform::TextEncoding::Utf16BE
                                   ? 2
                                   : 1;
    const qsizetype before = bytes.isEmpty() ? 0 : uchar(bytes.back()) % 64;
    const qsizetype units = (platform::FirstReadSize - mark.size()) / unit - before;
    return mark.toByteArray() + platform::encodeBytes(QString(units, QLatin1Char('x')), encoding)
           + bytes.mid(mark.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    requireSameAsPlainRules(bytes);
    requireSameAsPlainRules(movedToFirstReadEdge(bytes));
    return 0;
}

namespace {

void requireSameAsPlainRules(const QByteArray &bytes)
{
    const FuzzWorkspace &workspace = FuzzWorkspace::instance();
    workspace.write(QStringLiteral("FUZZ.mlk"), bytes);

    // Asked for by another letter case and without extension, as the MCU list names it.
    workspace.enter();
    const ReaderOutcome reader = outcomeOf([] {
        QStringList names = {QStringLiteral("left over from the caller")};
        catalogue::ReadMcuLibraries(QStringLiteral("fuzz"), names);
        return names;
    });
    workspace.leave();
    // A file beyond the size bound is refused before it is read, whatever it holds.
    if (bytes.size() > catalogue::LargestDefinitionFile) {
        if (reader.error.isEmpty() || !reader.names.isEmpty()) {
            std::fprintf(stderr, "a file of %lld bytes was read\n", static_cast<long long>(bytes.size()));
            std::abort();
        }
        return;
    }
    const ReaderOutcome plain = outcomeOf([&] { return plainLibraryBlockNames(bytes); });
    requireSameOutcome("ReadMcuLibraries", reader, plain);
}

} // namespace
