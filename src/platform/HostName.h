// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names as the host stores them: bytes, nearly always UTF-8. A name that is not valid UTF-8
// (one written in Latin-1, say) still has to be listed and opened by its own bytes, so each byte
// that is no part of a UTF-8 character is carried as the private-use character U+F000 + byte (as
// Cygwin carries them) and turned back into that byte on the way out. Unlike a lone surrogate, such
// a character survives a UTF-8 text file (a catalogue file) and strict JSON. A valid name holding
// U+F080 to U+F0FF itself, which no real file name does, would be taken for those bytes.
namespace platform {

QString fromHostName(QByteArrayView bytes);
QByteArray toHostName(const QString &name);

} // namespace platform
