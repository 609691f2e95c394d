// SPDX-License-Identifier: MIT
// The text-file loader on any bytes: decoding and line splitting must not crash or hang, a file
// must load exactly as its bytes decode, and the lines must survive a save and a reload in the
// encoding they were loaded with.

#include "FuzzWorkspace.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::DecodedText decoded = platform::decodeText(bytes);
    if (decoded.text.contains(QChar(0)))
        fail("a NUL is left in the decoded text");
    const QStringList lines = platform::splitLines(decoded.text);
    for (const QString &line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            fail("a line holds a line break");
    }

    const FuzzWorkspace &workspace = FuzzWorkspace::instance();
    try {
        const platform::TextLines loaded = platform::loadTextLines(workspace.write(QStringLiteral("in.txt"), bytes));
        if (loaded.lines != lines || loaded.encoding != decoded.encoding)
            fail("the file loads differently from its decoded bytes");

        const QString saved = workspace.write(QStringLiteral("out.txt"), {});
        platform::saveTextLines(saved, lines, decoded.encoding);
        const platform::TextLines reloaded = platform::loadTextLines(saved);
        if (reloaded.lines != lines || reloaded.encoding != decoded.encoding)
            fail("saved lines load back differently");
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::abort();
    }
    return 0;
}
