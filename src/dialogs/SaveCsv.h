// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace dialogs {

// Asks where to save a CSV file (suggesting suggestedName) and writes the bytes there. Returns the
// Windows path written, or an empty text when the user cancelled; a file that cannot be written
// raises its error.
QString saveCsvAs(QWidget *parent, const QString &title, const QString &suggestedName, const QByteArray &csv);

} // namespace dialogs
