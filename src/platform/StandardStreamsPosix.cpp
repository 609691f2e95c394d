#include "StandardStreams.h"

#include <cstdio>

// A terminal takes UTF-8 as a pipe or a file does.
namespace platform {

void writeStandardOutput(const QByteArray &utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
}

void writeStandardError(const QByteArray &utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
}

} // namespace platform
