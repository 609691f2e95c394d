// SPDX-License-Identifier: MIT
#include "McuDefinition.h"

#include "LibraryBlock.h"

#include "platform/TextFile.h"
#include "platform/ThreadCache.h"
#include "platform/WinPath.h"

#include <QScopeGuard>

namespace catalogue {

namespace {

// Definition files are tens of kilobytes; a buffer grown past this for an unusual file is let go.
constexpr qsizetype KeptBufferSize = qsizetype(4) * 1024 * 1024;

} // namespace

void ReadMcuLibraries(const QString &McuName, QStringList &Libraries)
{
    Libraries.clear();
    Libraries = definitionFileLibraries(definitionFilePath(McuName));
}

QString definitionFilePath(const QString &McuName)
{
    return platform::expandFileName(platform::changeFileExtension(McuName, QStringLiteral(".mlk")));
}

QStringList definitionFileLibraries(const QString &fullPath)
{
    // Files are read one after another into one buffer per thread, so the memory is allocated once.
    CHIPSIFT_THREAD_CACHE(QByteArray, bytes);
    const auto letGoOfLargeBuffer = qScopeGuard([&] {
        if (bytes.capacity() > KeptBufferSize)
            bytes = QByteArray();
    });
    // Nothing after the block's last line can change the names: it is left unread.
    LibraryBlockEnd blockEnd;
    platform::readFileBytes(fullPath, bytes, LargestDefinitionFile,
                            [&blockEnd](QByteArrayView read) { return blockEnd.reached(read); });
    return libraryBlockNames(bytes, blockEnd);
}

} // namespace catalogue
