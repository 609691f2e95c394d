// SPDX-License-Identifier: MIT
// What a program just started finds, printed as a Windows path. With no argument: its own program
// file after leaving the directory it was started in (the tests start it by links, copies and chosen
// first arguments to see how the program finds its own file). With --current-directory: the current
// directory before the program has set one.
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--current-directory") == 0) {
        std::puts(qPrintable(platform::currentDirectory()));
        return 0;
    }
    if (::chdir("/") != 0)
        return 1;
    std::puts(qPrintable(platform::programFilePath()));
    return 0;
}
