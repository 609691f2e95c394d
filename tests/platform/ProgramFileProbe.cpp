// Prints the program file's Windows path after leaving the directory it was started in: the tests
// start it by links, copies and chosen first arguments to see how the program finds its own file.
#include "platform/WinPath.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    if (::chdir("/") != 0)
        return 1;
    std::puts(qPrintable(platform::programFilePath()));
    return 0;
}
