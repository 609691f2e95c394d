// SPDX-License-Identifier: MIT
#include "Collation.h"

#include <windows.h>

// Windows compares in the user's locale itself.
namespace platform {

// Windows compares with the user's locale directly, so there is no collator to build.
int compareText(const QString &a, const QString &b)
{
    const int result = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                        reinterpret_cast<const wchar_t *>(a.utf16()), int(a.size()),
                                        reinterpret_cast<const wchar_t *>(b.utf16()), int(b.size()));
    // CompareStringW returns 1, 2 or 3 for less, equal and greater, so subtracting CSTR_EQUAL
    // gives -1, 0 or 1. A failed call returns 0, which gives -2 and reads as less.
    return result - CSTR_EQUAL;
}

bool equalTexts(const QString &a, const QString &b)
{
    // On Windows every pair goes through CompareStringW, printable ASCII included.
    return compareText(a, b) == 0;
}

} // namespace platform
