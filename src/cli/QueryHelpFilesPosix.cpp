#include "QueryHelpFiles.h"

const char *const FilesHelp = R"(Files:
  Definition files "*.mlk" are read from each type's Defs folder inside the Wine
  prefix ($WINEPREFIX, else ~/.wine). The defaults are those of Windows 10:
  "C:\Users\Public\Documents\MikroElektronika\<compiler>\Defs"; the settings file
  of the Chipsift window overrides them (sections PIC, dsPIC, PIC32, keys mP, mB,
  mC) and selects the default type (TypeSelection, Value). That file is
  Chipsift.ini beside this program when a program named Chipsift lies beside it
  (a build folder), else ${XDG_DATA_HOME:-~/.local/share}/chipsift/Chipsift.ini,
  the working folder of the installed window. A missing settings file means the
  defaults. Nothing is cached: every run reads the definition files again.

)";
