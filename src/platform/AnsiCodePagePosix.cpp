// SPDX-License-Identifier: MIT
#include "AnsiCodePage.h"

#include "TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

// The ANSI code page of an English or Western European Windows, which the program's users run their
// compilers on.
namespace platform {

namespace {

const char *const ansiCodePage = "windows-1252";

} // namespace

QString decodeAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(ansiCodePage, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

// Windows writes "?" for a character the code page lacks; the codec would write its own substitute.
QByteArray encodeAnsi(QStringView text)
{
    QStringEncoder encoder(ansiCodePage, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder(text);
    if (!encoder.hasError())
        return bytes;
    bytes.clear();
    // A pair is one character; an unpaired surrogate is one of its own, so it costs one "?" only.
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        QStringEncoder one(ansiCodePage, QStringEncoder::Flag::Stateless);
        const QByteArray encoded = one(text.mid(i, length));
        bytes += one.hasError() ? QByteArray("?") : encoded;
        i += length;
    }
    return bytes;
}

bool ansiHolds(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return true;
    QStringEncoder encoder(ansiCodePage, QStringEncoder::Flag::Stateless);
    const QByteArray encoded = encoder(text);
    return !encoder.hasError();
}

} // namespace platform
