// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A console program's arguments and output. The output comes as UTF-8; a console that shows UTF-16
// gets it so.
namespace platform {

// The arguments as the system gives them, the program's name first: on Linux each name's bytes are
// kept (fromHostName), on Windows they are the command line's own UTF-16.
QStringList programArguments(int argc, char *argv[]);

// Everything written and flushed: empty; else the system's reason.
QString writeStandardOutput(const QByteArray &utf8);
void writeStandardError(const QByteArray &utf8);

} // namespace platform
