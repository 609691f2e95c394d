// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

namespace platform {

// Windows' read-only attribute: a file without any write permission bit. Windows refuses to write
// such a file to everyone, administrators included.
inline bool isReadOnlyMode(mode_t mode)
{
    return !(mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

} // namespace platform
