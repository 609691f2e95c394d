// SPDX-License-Identifier: MIT
// The reader's byte-level work on a buffer in memory (what follows the file's read): no file, so
// many more inputs a second. The buffer is the fuzzer's own, exactly as long as the input, so a read
// past its end is caught. Its names or error must equal the block rules applied literally.

#include "PlainReader.h"
#include "ReaderOutcome.h"
#include "catalogue/LibraryBlock.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReaderOutcome reader = outcomeOf([&] { return catalogue::libraryBlockNames(bytes); });
    const ReaderOutcome plain = outcomeOf([&] { return plainLibraryBlockNames(bytes); });
    requireSameOutcome("libraryBlockNames", reader, plain);
    return 0;
}
