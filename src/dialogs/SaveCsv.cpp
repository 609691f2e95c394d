// SPDX-License-Identifier: MIT
#include "SaveCsv.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace dialogs {

namespace {

// Where the dialog starts: the folder last saved to, else the user's documents folder; never the
// current directory, which is the compiler's Defs folder, where Chipsift only reads.
QString saveFolder(const QString &lastSaveFolder)
{
    for (const QString &folder :
         {lastSaveFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::rootPath();
}

} // namespace

QString saveCsvAs(QWidget *parent, const QString &title, const QString &suggestedName, const QByteArray &csv,
                  QString &lastSaveFolder)
{
    const QString chosen = QFileDialog::getSaveFileName(parent, title,
                                                        QDir(saveFolder(lastSaveFolder)).filePath(suggestedName),
                                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (chosen.isEmpty())
        return QString();
    // The program writes Windows paths; a folder that no drive reaches cannot be written.
    QString target = platform::windowsPath(chosen);
    if (target.isEmpty())
        throw platform::FileCreateError(chosen, platform::systemReason(ENOENT));
    platform::writeFileBytes(target, csv);
    lastSaveFolder = QFileInfo(chosen).absolutePath();
    return target;
}

} // namespace dialogs
