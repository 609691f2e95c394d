// SPDX-License-Identifier: MIT
#include "PlainReader.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

// If no line contains <LIBRARIES>, or that line is the last one, index reaches lines.size() and
// ListIndexError is thrown. For example, three lines without the tag give index 4, and 4 ≥ 3
// throws.
QStringList plainLibraryBlockNames(const QByteArray &fileBytes)
{
    const QStringList lines = platform::splitLines(platform::decodeText(fileBytes).text);
    qsizetype index = 0;
    while (index < lines.size() && !lines.at(index).contains(QLatin1String("<LIBRARIES>")))
        ++index;
    ++index;
    if (index >= lines.size())
        throw platform::ListIndexError(index);

    QStringList names;
    for (;;) {
        const QString &line = lines.at(index);
        const qsizetype tag = line.indexOf(QLatin1String("<ALIAS>"));
        if (tag >= 0) {
            // The name starts 7 characters past the tag start, which is the length of "<ALIAS>",
            // and takes at most 255 characters. If "</ALIAS>" does not appear within that span,
            // the whole span is kept.
            const QString candidate = line.mid(tag + 7, 255);
            const qsizetype close = candidate.indexOf(QLatin1String("</ALIAS>"));
            names.append(close < 0 ? candidate : candidate.left(close));
        }
        // The line containing </Libraries> still has its alias read before the loop stops.
        if (line.contains(QLatin1String("</Libraries>")) || index == lines.size() - 1)
            break;
        ++index;
    }
    return names;
}
