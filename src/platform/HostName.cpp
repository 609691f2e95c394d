// SPDX-License-Identifier: MIT
#include "HostName.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace platform {

namespace {

// Bytes 0x80 to 0xFF are carried as U+F080 to U+F0FF; a byte below 0x80 is always a whole UTF-8
// character, so it is never escaped.
constexpr char16_t EscapeBase = 0xF000;

// The length of the valid UTF-8 character at the start of bytes; 0 when it is none.
qsizetype utf8CharacterLength(QByteArrayView bytes)
{
    const auto lead = uchar(bytes.front());
    const qsizetype length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    // The lead byte gives only the length; the decoder checks the bytes after it. For example, C3
    // 28 has a two-byte lead, but 0x28 is no continuation byte, so the result is 0.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes.first(length));
    return decoder.hasError() ? 0 : length;
}

bool isEscapedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

} // namespace

QString fromHostName(QByteArrayView bytes)
{
    // A name that decodes whole is returned at once; only a failing one is walked character by
    // character.
    QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = whole(bytes);
    if (!whole.hasError())
        return name;
    name.clear();
    while (!bytes.isEmpty()) {
        const qsizetype length = utf8CharacterLength(bytes);
        if (length == 0) {
            // A Latin-1 "é" (byte 0xE9) with no continuation bytes after it becomes U+F0E9.
            name += QChar(char16_t(EscapeBase + uchar(bytes.front())));
            bytes = bytes.sliced(1);
            continue;
        }
        name += QString::fromUtf8(bytes.first(length));
        bytes = bytes.sliced(length);
    }
    return name;
}

QByteArray toHostName(const QString &name)
{
    if (std::none_of(name.cbegin(), name.cend(), isEscapedByte))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    // The loop runs to i == size so that the run after the last escape is encoded too. For
    // example, "a", U+F0E9, "b" gives 61 E9 62.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isEscapedByte(name.at(i)))
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        if (i < name.size())
            bytes += char(name.at(i).unicode() - EscapeBase);
        start = i + 1;
    }
    return bytes;
}

} // namespace platform
