// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"

namespace app {

QIcon applicationIcon()
{
    // Pictures made from the SVG when the program was built, one for each size a desktop asks for.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/chipsift-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace app
