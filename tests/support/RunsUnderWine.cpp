// SPDX-License-Identifier: MIT
#include "RunsUnderWine.h"

#include <windows.h>

bool runsUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // Only Wine's ntdll exports wine_get_version; no ntdll also gives false.
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}
