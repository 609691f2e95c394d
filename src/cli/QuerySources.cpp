// SPDX-License-Identifier: MIT
#include "QuerySources.h"

#include "QueryFailure.h"

#include "platform/WinPath.h"
#include "settings/SavedSets.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace cli {

namespace {

// Compared with typeKey of each --type name, so it must stay in lower case without blanks; "All"
// and " ALL " then both select every type.
const QString AllTypes = QStringLiteral("all");

// "mC - PIC" and "mc-pic" alike: no blanks, lower case.
QString typeKey(const QString &name)
{
    QString key;
    for (const QChar c : name) {
        if (!c.isSpace())
            key.append(c.toLower());
    }
    return key;
}

// An empty setting counts as no folder without a filesystem lookup; directoryExists takes the
// Windows form of the path.
bool hasDefsDir(const CompilerSetup &setup, int type)
{
    return !setup.defsDirs[type].isEmpty() && platform::directoryExists(setup.defsDirs[type]);
}

// For failure messages: "C:\Defs (/x/Defs)" when the Windows path maps to a host path, the Windows
// path alone when it does not, "(none set)" when empty.
QString describedDir(const QString &windowsDir)
{
    if (windowsDir.isEmpty())
        return QStringLiteral("(none set)");
    const QString host = platform::hostPath(windowsDir);
    return host.isEmpty() ? windowsDir : QStringLiteral("%1 (%2)").arg(windowsDir, host);
}

QString typeList()
{
    QStringList names;
    for (const QString &caption : settings::TypeCaptions)
        names.append(QStringLiteral("\"%1\"").arg(caption));
    return names.join(QStringLiteral(", "));
}

// The type the window selects at start: the saved position among the present types, the first one
// when the position is past the end.
int startingType(const CompilerSetup &setup)
{
    // The position from positionToSelect indexes this list of present types, not the list of all
    // types.
    const QList<int> listed = settings::presentTypes();
    if (listed.isEmpty()) {
        const QString compilers = settings::compilersFolder(settings::defaultDefsDirs(platform::windowsVersion()));
        throw QueryFailure{QStringLiteral("no compiler type is installed: no default Defs folder exists in %1; "
                                          "name a folder with --defs")
                                   .arg(describedDir(compilers))};
    }
    QStringList listedCaptions;
    for (int type : listed)
        listedCaptions.append(settings::TypeCaptions[type]);
    int position = settings::positionToSelect(setup.saved, listedCaptions);
    // Example: two present types and position 4 select the first; a negative position fails, its
    // value shown, since no type can be chosen.
    if (position >= listed.size())
        position = 0;
    if (position < 0)
        throw QueryFailure{QStringLiteral("the settings file %1 selects no type (TypeSelection Value=%2); "
                                          "name one with --type")
                                   .arg(describedDir(setup.settingsFile))
                                   .arg(position)};
    return listed.at(position);
}

} // namespace

// Only a file named by --settings is checked, in order: missing or reached by no drive gives "no
// such file", a folder "not a regular file", an unopenable file Qt's error text.
void requireNamedSettingsFile(const QueryRequest &request)
{
    if (request.settingsFile.isEmpty())
        return;
    const QString &windowsPath = request.settingsFile;
    const QString host = platform::hostPath(windowsPath);
    const QFileInfo info(host);
    QString problem;
    if (host.isEmpty() || !info.exists())
        problem = QStringLiteral("no such file");
    else if (!info.isFile())
        problem = QStringLiteral("not a regular file");
    else if (QFile file(host); !file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    if (!problem.isEmpty())
        throw QueryFailure{
                QStringLiteral("the settings file %1 cannot be read: %2").arg(describedDir(windowsPath), problem)};
}

// The first type in index order whose caption has the same typeKey; -1 when none, which namedTypes
// turns into a failure.
int typeNamed(const QString &name)
{
    const QString key = typeKey(name);
    for (int type = 0; type < settings::TypeCount; ++type) {
        if (typeKey(settings::TypeCaptions[type]) == key)
            return type;
    }
    return -1;
}

bool isPresent(int type)
{
    return settings::presentTypes().contains(type);
}

CompilerSetup readCompilerSetup(const QueryRequest &request)
{
    CompilerSetup setup;
    setup.settingsFile = request.settingsFile;
    if (setup.settingsFile.isEmpty())
        setup.settingsFile = platform::windowsPath(defaultSettingsFile());
    // A settings file that no drive reaches is as good as missing: the defaults hold.
    const settings::DefsDirArray &defaults = settings::defaultDefsDirs(platform::windowsVersion());
    if (setup.settingsFile.isEmpty()) {
        setup.defsDirs = defaults;
        return setup;
    }
    // Relative Defs folders are resolved only after reading, against the folder of the settings
    // file expanded to a full path.
    setup.saved = settings::readSettingsAsCompleted(setup.settingsFile, defaults, setup.defsDirs);
    settings::resolveRelativeDefsDirs(setup.defsDirs,
                                      platform::directoryPart(platform::expandFileName(setup.settingsFile)));
    return setup;
}

// Example: a saved set ["A", "B|C"] and --lib D give ["A", "B|C", "D"]; without --set the --lib
// list returns untouched and no settings are read.
QStringList requiredLibraries(const QueryRequest &request)
{
    if (request.savedSet.isEmpty())
        return request.requirements;
    const CompilerSetup setup = readCompilerSetup(request);
    const std::optional<QStringList> saved = setup.settingsFile.isEmpty()
                                                     ? std::nullopt
                                                     : settings::readSavedSet(setup.settingsFile, request.savedSet);
    // Fails alike when no settings file path is reachable and when the file lacks the named set.
    if (!saved)
        throw QueryFailure{QStringLiteral("no saved set \"%1\" in the settings file %2")
                                   .arg(request.savedSet, describedDir(setup.settingsFile))};
    return *saved + request.requirements;
}

// "all" adds only types whose Defs folder exists, while a named type is added even without one; no
// names at all yield every type index.
QList<int> namedTypes(const QueryRequest &request, const CompilerSetup &setup)
{
    QList<int> types;
    for (const QString &name : request.typeNames) {
        if (typeKey(name) == AllTypes) {
            for (int type = 0; type < settings::TypeCount; ++type) {
                if (hasDefsDir(setup, type))
                    types.append(type);
            }
            continue;
        }
        const int type = typeNamed(name);
        if (type < 0)
            throw QueryFailure{QStringLiteral("unknown type \"%1\"; the types are %2, or all").arg(name, typeList())};
        types.append(type);
    }
    if (request.typeNames.isEmpty()) {
        for (int type = 0; type < settings::TypeCount; ++type)
            types.append(type);
    }
    // Sorted and deduplicated, so "--type all --type X" gives X once and the order follows type
    // index, not the arguments.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

// A --defs given as a Linux path wins over a Windows --defs, which wins over the settings; a
// --defs source has type -1 and no caption.
SourceSelection selectSources(const QueryRequest &request)
{
    SourceSelection selection;
    if (!request.defsHostDir.isEmpty()) {
        if (!QFileInfo(request.defsHostDir).isDir())
            throw QueryFailure{QStringLiteral("no folder %1").arg(request.defsHostDir)};
        selection.sources.append({-1, request.defsDir, request.defsHostDir});
        return selection;
    }
    if (!request.defsDir.isEmpty()) {
        if (!platform::directoryExists(request.defsDir))
            throw QueryFailure{QStringLiteral("no folder %1").arg(describedDir(request.defsDir))};
        selection.sources.append({-1, request.defsDir, {}});
        return selection;
    }

    const CompilerSetup setup = readCompilerSetup(request);
    QList<int> types;
    if (request.typeNames.isEmpty())
        types.append(startingType(setup));
    else
        types = namedTypes(request, setup);
    // "all" marks several types even when only one has a folder, so text lines still carry their
    // TYPE prefix.
    selection.severalTypes = request.typeNames.size() > 1
                             || std::any_of(request.typeNames.cbegin(), request.typeNames.cend(),
                                            [](const QString &name) { return typeKey(name) == AllTypes; });
    // Reached only when every name was "all" and no type has a Defs folder, since named types are
    // always appended and startingType returns one or fails.
    if (types.isEmpty())
        throw QueryFailure{QStringLiteral("no compiler type has a Defs folder (settings file %1); "
                                          "name a folder with --defs")
                                   .arg(describedDir(setup.settingsFile))};
    // One named type without an existing folder fails the whole run rather than being skipped.
    for (int type : types) {
        if (!hasDefsDir(setup, type))
            throw QueryFailure{QStringLiteral("the Defs folder of %1 does not exist: %2")
                                       .arg(settings::TypeCaptions[type], describedDir(setup.defsDirs[type]))};
        selection.sources.append({type, setup.defsDirs[type], {}});
    }
    return selection;
}

} // namespace cli
