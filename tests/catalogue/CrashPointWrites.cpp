// SPDX-License-Identifier: MIT
// The writes of one path of the program, through the program's own code, for tst_crashpoints to kill
// at each of their system calls: crashpoint_writes SCENARIO, run in the prefix that WINEPREFIX names.
// The calls between the two markers (access() of names that do not exist) are the writes.
#include "catalogue/CatalogueFiles.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include "CrashPoints.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QByteArray scenario(argv[1]);
    ::access(crashpoints::BeginMarker, F_OK);
    try {
        if (scenario == "settings") {
            platform::IniFile(crashpoints::SettingsFile)
                    .writeString(QStringLiteral("PIC"), QStringLiteral("mC"), crashpoints::NewDefsFolder);
        } else if (scenario == "setup") {
            platform::writeFileBytes(crashpoints::SettingsFile, crashpoints::SetupText);
        } else if (scenario == "renewal") {
            catalogue::CatalogueStore().save(crashpoints::cataloguePaths(), crashpoints::NewMcus,
                                             crashpoints::NewLibraries, crashpoints::NewDefsFolder);
        } else {
            return 2;
        }
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    ::access(crashpoints::EndMarker, F_OK);
    return 0;
}
