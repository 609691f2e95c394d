// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fileutils {

// "." and ".." are listed by the system but never stand for a real entry.
inline bool isDotName(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace fileutils
