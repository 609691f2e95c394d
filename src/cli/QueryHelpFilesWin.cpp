// SPDX-License-Identifier: MIT
#include "QueryHelpFiles.h"
#include "QuerySources.h"

#include <QCoreApplication>
#include <QDir>

namespace cli {

// Unlike the Linux text, no Wine prefix or data folder appears, and an Output encoding paragraph
// follows; both texts end with an empty line.
const char *const FilesHelp = R"(Files:
  Definition files "*.mlk" are read from each type's Defs folder. The defaults
  are those of the running Windows (Vista and later:
  "C:\Users\Public\Documents\MikroElektronika\<compiler>\Defs"); the settings
  file of the Chipsift window overrides them (sections PIC, dsPIC, PIC32, keys
  mP, mB, mC; a relative folder lies in the folder of the settings file) and
  selects the default type (TypeSelection: Caption while that
  type is installed, else Value). That file is Chipsift.ini beside this
  program, where the window keeps it. That default file may be missing (the
  defaults hold); a file named by --settings must be a readable file. Nothing is
  cached: every run reads the definition files again.

Output encoding:
  In a console window names show as they are (the text is written to it as
  UTF-16); into a pipe or a file the output is UTF-8, lines ending in LF.

)";

// Beside this program wherever it lies, as the window keeps it: no Linux data folder to fall back on.
QString defaultSettingsFile()
{
    // Returned whether or not the file exists: requireNamedSettingsFile checks only a file named
    // by --settings, so a missing default is no failure there.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Chipsift.ini"));
}

} // namespace cli
