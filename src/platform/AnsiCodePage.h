// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The system's ANSI code page, the encoding of text files without a byte-order mark.
namespace platform {

// Every byte is kept (NULs too).
QString decodeAnsi(QByteArrayView bytes);
// A character the code page lacks is written as Windows writes it.
QByteArray encodeAnsi(QStringView text);

} // namespace platform
