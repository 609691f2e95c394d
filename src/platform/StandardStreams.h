#pragma once

#include <QByteArray>

// A console program's output. The text comes as UTF-8; a console that shows UTF-16 gets it so.
namespace platform {

void writeStandardOutput(const QByteArray &utf8);
void writeStandardError(const QByteArray &utf8);

} // namespace platform
