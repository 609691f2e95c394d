// SPDX-License-Identifier: MIT
#include "SaveCsv.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QFileDialog>

#include <cerrno>

namespace dialogs {

QString saveCsvAs(QWidget *parent, const QString &title, const QString &suggestedName, const QByteArray &csv)
{
    const QString chosen = QFileDialog::getSaveFileName(parent, title, suggestedName,
                                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (chosen.isEmpty())
        return QString();
    // The program writes Windows paths; a folder that no drive reaches cannot be written.
    const QString target = platform::windowsPath(chosen);
    if (target.isEmpty())
        throw platform::FileCreateError(chosen, platform::systemReason(ENOENT));
    platform::writeFileBytes(target, csv);
    return target;
}

} // namespace dialogs
