// SPDX-License-Identifier: MIT
#pragma once

#include "QueryRequest.h"

#include "settings/CompilerTypes.h"
#include "settings/Settings.h"

#include <QList>
#include <QString>

namespace cli {

// Where a run reads its definition files from: compiler types found as the window finds them, or
// one folder named on the command line.

// The settings file read when --settings names none (a host path), the system's own (QueryHelpFiles*):
// on Windows Chipsift.ini beside this program, where the window keeps it; on Linux the same when a
// program file named Chipsift lies beside it (a build folder), else the installed window's working
// folder, ${XDG_DATA_HOME:-~/.local/share}/chipsift.
QString defaultSettingsFile();

// The type whose caption ("mC - PIC") or short form ("mc-pic") is name, blanks and letter case
// aside; -1 when none is.
int typeNamed(const QString &name);

// The nine types as the window finds them at start: the Defs folders of the settings file (or the
// defaults of the running Windows where it has none) and the saved selection. Nothing is written.
struct CompilerSetup {
    settings::DefsDirArray defsDirs;
    settings::SavedSelection saved;
    QString settingsFile; // Windows path
};
CompilerSetup readCompilerSetup(const QueryRequest &request);

// The requirements of --set (read from the settings file as readCompilerSetup finds it), then those
// of --lib. QueryFailure when the settings file holds no set of that name.
QStringList requiredLibraries(const QueryRequest &request);

// A settings file named by --settings, mistyped or unreadable, must not pass for one without any
// settings: QueryFailure unless it is a readable file. Only the default settings file may be missing.
void requireNamedSettingsFile(const QueryRequest &request);

// Whether the window lists the type: its default Defs folder for the running Windows exists.
bool isPresent(int type);

struct Source {
    int type = -1;        // index into TypeCaptions; -1 for a folder named by --defs
    QString defsDir;      // Windows path of an existing folder
    QString exactHostDir; // --defs as a Linux path: the folder itself, which defsDir may not name exactly
};

struct SourceSelection {
    QList<Source> sources;     // in table order
    bool severalTypes = false; // --type all or several --type: answers name their type
};

// The sources of the request: --defs, the named types, every type with a Defs folder for "all", or
// the type the window would select at start. QueryFailure for an unknown type, a type whose Defs
// folder does not exist, or no type at all.
SourceSelection selectSources(const QueryRequest &request);

// The types that --type names (every type for none, those with a Defs folder for "all"), for the
// types command, which reports folders that are missing too.
QList<int> namedTypes(const QueryRequest &request, const CompilerSetup &setup);

} // namespace cli
