// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace dialogs {

// Asks where to save a CSV file (suggesting suggestedName in lastSaveFolder, else in the user's
// documents folder) and writes the bytes there; lastSaveFolder then names the folder saved to.
// Returns the Windows path written, or an empty text when the user cancelled; a file that cannot be
// written raises its error.
QString saveCsvAs(QWidget *parent, const QString &title, const QString &suggestedName, const QByteArray &csv,
                  QString &lastSaveFolder);

} // namespace dialogs
