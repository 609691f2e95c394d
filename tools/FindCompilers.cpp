// SPDX-License-Identifier: MIT
// chipsift-find-compilers: lists the compilers installed in the Wine prefix exactly as the program
// lists them in its Type group, one "caption<TAB>folder" a line. Exit status 0 when it finds one, 1
// when none (2 when the prefix is refused): ./run.sh asks it whether a prefix needs the demo.

#include "settings/CompilerTypes.h"

#include "platform/Errors.h"

#include <cstdio>

int main()
{
    try {
        const settings::DefsDirArray &defaults = settings::defaultDefsDirs(platform::windowsVersion());
        const QList<int> types = settings::presentTypes();
        for (int type : types)
            std::printf("%s\t%s\n", qPrintable(settings::TypeCaptions[type]), qPrintable(defaults[type]));
        return types.isEmpty() ? 1 : 0;
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "chipsift-find-compilers: %s\n", error.what());
        return 2;
    }
}
