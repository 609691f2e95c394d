// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/Report.h"

#include <QString>
#include <QStringList>

namespace cli {

// What one run of chipsift-query was asked, as read from its arguments.
enum class Command { Types, Libraries, Mcus, Show, Match, Compare };

struct QueryRequest {
    Command command = Command::Types;
    QString mcu;              // show
    QStringList mcus;         // compare, as typed
    bool counts = false;      // libraries --counts
    QStringList typeNames;    // --type, as written
    QString defsDir;          // --defs, as a Windows path; empty when not given
    QString defsHostDir;      // --defs given as a Linux path: that folder exactly, made absolute
    QString settingsFile;     // --settings, as a Windows path; empty for the default
    QStringList prefixes;     // --prefix, as typed
    QStringList requirements; // --lib, each "A" or "A|B|..."
    QString savedSet;         // --set: the saved set whose requirements come before those of --lib
    int nearMisses = 0;       // --near
    catalogue::Format format = catalogue::Format::Text;
};

} // namespace cli
