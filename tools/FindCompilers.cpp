// chipsift-find-compilers: lists the compilers installed in the Wine prefix as the program finds
// them (a type is installed when its default Defs folder exists), under both Windows versions'
// default folders, one "caption<TAB>folder" a line. Exit status 0 when it finds one, 1 when none:
// ./run.sh asks it whether a prefix needs the demo.

#include "settings/CompilerTypes.h"

#include <cstdio>

int main()
{
    bool found = false;
    for (const DefsDirArray *defaults : {&DefaultDefsDirsPublic, &DefaultDefsDirsProgramFiles}) {
        for (int type : installedTypes(*defaults)) {
            std::printf("%s\t%s\n", qPrintable(TypeCaptions[type]), qPrintable((*defaults)[type]));
            found = true;
        }
    }
    return found ? 0 : 1;
}
