// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/LibraryComparison.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace platform {
class ElidedLabel;
}

namespace dialogs {

// "Compare Ticked MCUs": the candidates side by side, one row per library that any of them has and
// one column per MCU, a mark where the MCU has it; the ticked libraries first, in bold on a tint. The rows can
// be narrowed to those that tell the candidates apart, copied or saved as CSV.
class TCompareForm : public QWidget {
    Q_OBJECT

public:
    // More would not fit side by side.
    static constexpr int MostMcus = 12;

    explicit TCompareForm(QWidget *parent = nullptr);

    // Reads the MCUs' definition files afresh (in the current directory, as the viewer does) and
    // shows them in front. A file that cannot be read raises its error; the window is left as it was.
    void ShowComparison(const QStringList &mcus, const QStringList &tickedLibraries);

    // Event handlers.
    void OnlyDifferencesClick();
    void CopyButtonClick();
    void SaveButtonClick();

    QTableWidget *Table;
    QCheckBox *OnlyDifferences;
    platform::ElidedLabel *StatusLabel;
    QPushButton *CopyButton;
    QPushButton *SaveButton;
    QPushButton *CloseButton;

private:
    void createControls();
    void connectHandlers();
    void fillTable();
    catalogue::Report shownReport() const;
    QList<catalogue::LibraryComparison::Row> shownRows() const;

    QStringList m_mcus;
    catalogue::LibraryComparison m_comparison;
    QString m_lastSaveFolder;
};

} // namespace dialogs
