// SPDX-License-Identifier: MIT
#include "QueryHelpFiles.h"
#include "QuerySources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cli {

// Printed as the help's Files paragraph; the lookup it describes for the default settings file is
// the one defaultSettingsFile below carries out, so a change to either must be matched in the
// other.
const char *const FilesHelp = R"(Files:
  Definition files "*.mlk" are read from each type's Defs folder inside the Wine
  prefix ($WINEPREFIX, which must be an absolute path, else ~/.wine). The
  defaults are those of Windows 10:
  "C:\Users\Public\Documents\MikroElektronika\<compiler>\Defs"; the settings file
  of the Chipsift window overrides them (sections PIC, dsPIC, PIC32, keys mP, mB,
  mC; a value beginning with "/" is a Linux path, a relative one lies in the
  folder of the settings file) and selects the default type
  (TypeSelection: Caption while that type is installed, else Value). That file is
  Chipsift.ini beside this program when a program named Chipsift lies beside it
  (a build folder), else ${XDG_DATA_HOME:-~/.local/share}/chipsift/Chipsift.ini,
  the working folder of the installed window. That default file may be missing
  (the defaults hold); a file named by --settings must be a readable file.
  Nothing is cached: every run reads the definition files again.

)";

// A window program beside this executable marks a build folder, whose Chipsift.ini wins; else the
// XDG data folder. Example: no window program beside /opt/cq, XDG_DATA_HOME unset and home /home/u
// give /home/u/.local/share/chipsift/Chipsift.ini.
QString defaultSettingsFile()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // isFile, so a folder bearing the program's name does not count.
    if (QFileInfo(programDir.filePath(QStringLiteral(CHIPSIFT_WINDOW_PROGRAM))).isFile())
        return programDir.filePath(QStringLiteral("Chipsift.ini"));
    // An unset and an empty XDG_DATA_HOME both fall back to the home folder, as the help's
    // ${XDG_DATA_HOME:-...} says.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/chipsift/Chipsift.ini");
}

} // namespace cli
