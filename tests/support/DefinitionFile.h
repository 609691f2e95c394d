// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TextFile.h"

#include <QByteArray>
#include <QStringList>

// The Defs folder a compiler installs under C:\Users\Public ("mikroC PRO for PIC", ...).
QString publicDefsDir(const QString &compiler);

// The bytes of a small MCU definition file: some content around a library block with one <LIB>
// element per name, CR LF line ends, in the given encoding (with its byte-order mark).
QByteArray definitionFile(const QStringList &libraries, platform::TextEncoding encoding = platform::TextEncoding::Ansi);
