// SPDX-License-Identifier: MIT
#include "CompareWindow.h"

#include "DialogLook.h"
#include "SaveCsv.h"

#include "catalogue/McuDefinition.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/EscapeCloses.h"
#include "platform/widgets/WindowOwner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dialogs {

using platform::guarded;

namespace {

// The text of a cell whose MCU has the library; a cell whose MCU lacks it is left empty.
const QString HasMark = QStringLiteral("x");
// A QColor::lighter factor: 190 makes the highlight colour 90% brighter, a pale tint behind a
// ticked library's name.
constexpr int TickedTintPercent = 190;

} // namespace

// Qt::Window makes this a top-level window even with a parent. The controls are built before the
// handlers are connected, since connect needs the widgets to exist.
TCompareForm::TCompareForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    createControls();
    connectHandlers();
}

void TCompareForm::createControls()
{
    setWindowTitle(QStringLiteral("Compare MCUs"));
    // A comparison window left open or closed never decides on its own whether the application
    // quits.
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::closeOnEscape(*this);
    setFont(dialogs::formFont());
    resize(640, 520);

    // The table is read-only and has no row numbers; rows are 18 pixels high.
    Table = new QTableWidget(this);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(18);
    OnlyDifferences = new QCheckBox(QStringLiteral("&Only differences"), this);
    OnlyDifferences->setToolTip(QStringLiteral("Hide the libraries that every MCU here has"));
    StatusLabel = new platform::ElidedLabel(this);
    CopyButton = new QPushButton(QStringLiteral("&Copy"), this);
    SaveButton = new QPushButton(QStringLiteral("Save as CS&V..."), this);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OnlyDifferences);
    // The stretch gives the status label the width the checkbox and buttons leave over.
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Table, 1);
    layout->addLayout(buttons);
}

void TCompareForm::connectHandlers()
{
    connect(OnlyDifferences, &QCheckBox::clicked, this, guarded([this] { OnlyDifferencesClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, guarded([this] { CopyButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, guarded([this] { SaveButtonClick(); }));
    // Close needs no handler of its own: it closes the window directly.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

// Every file is read into a local list before any member changes, so a read that raises leaves
// m_mcus and m_comparison as they were. The list follows the order of mcus, so the has flags of a
// row line up with the columns that fillTable labels from m_mcus.
void TCompareForm::ShowComparison(const QStringList &mcus, const QStringList &tickedLibraries)
{
    QList<QStringList> libraries;
    for (const QString &mcu : mcus) {
        QStringList read;
        catalogue::ReadMcuLibraries(mcu, read);
        libraries.append(read);
    }
    m_mcus = mcus;
    m_comparison = catalogue::compareLibraries(libraries, tickedLibraries);
    fillTable();
    if (parentWidget())
        platform::belongTo(*this, *parentWidget());
    // Raising and activating after show also brings forward a comparison window that was already
    // open.
    show();
    raise();
    activateWindow();
}

QList<catalogue::LibraryComparison::Row> TCompareForm::shownRows() const
{
    // The table, the copy and the CSV all take their rows from here, so each of them holds exactly
    // what the checkbox leaves visible.
    return OnlyDifferences->isChecked() ? catalogue::differingRows(m_comparison) : m_comparison.rows;
}

catalogue::Report TCompareForm::shownReport() const
{
    return catalogue::comparisonReport(shownRows(), m_mcus);
}

void TCompareForm::fillTable()
{
    const QList<catalogue::LibraryComparison::Row> rows = shownRows();
    Table->clear();
    // There is one column for the library names, then one per MCU: three MCUs give four columns,
    // "Library" and the three MCU names.
    Table->setColumnCount(int(m_mcus.size()) + 1);
    Table->setRowCount(int(rows.size()));
    Table->setHorizontalHeaderLabels(QStringList{QStringLiteral("Library")} + m_mcus);
    for (int row = 0; row < rows.size(); ++row) {
        const catalogue::LibraryComparison::Row &library = rows.at(row);
        auto *name = new QTableWidgetItem(library.library);
        // A ticked library is marked both in bold and with the tint.
        if (library.ticked) {
            QFont bold = Table->font();
            bold.setBold(true);
            name->setFont(bold);
            // Tahoma has no bold face on every system, so the tint marks the row too.
            name->setBackground(palette().color(QPalette::Highlight).lighter(TickedTintPercent));
            name->setToolTip(QStringLiteral("A ticked library"));
        }
        Table->setItem(row, 0, name);
        // has holds one flag per MCU, in the order of m_mcus, so flag i goes into column i + 1.
        for (int mcu = 0; mcu < library.has.size(); ++mcu) {
            auto *mark = new QTableWidgetItem(library.has.at(mcu) ? HasMark : QString());
            mark->setTextAlignment(Qt::AlignCenter);
            Table->setItem(row, mcu + 1, mark);
        }
    }
    Table->resizeColumnsToContents();
    // The count is of shown rows against all rows: with 20 libraries, 15 of which every MCU has,
    // "Only differences" shows "5 of 20 libraries".
    StatusLabel->setFullText(QStringLiteral("%1 of %2 libraries").arg(rows.size()).arg(m_comparison.rows.size()));
}

void TCompareForm::OnlyDifferencesClick()
{
    // The table is rebuilt from the stored comparison; the definition files are not read again.
    fillTable();
}

void TCompareForm::CopyButtonClick()
{
    QGuiApplication::clipboard()->setText(catalogue::comparisonText(shownReport()));
}

void TCompareForm::SaveButtonClick()
{
    // The status changes only when a target comes back; an empty result leaves it as it was.
    const QString target = saveCsvAs(this, QStringLiteral("Save Comparison as CSV"), QStringLiteral("comparison.csv"),
                                     catalogue::formatReport(shownReport(), catalogue::Format::Csv), m_lastSaveFolder);
    if (!target.isEmpty())
        StatusLabel->setFullText(QStringLiteral("Saved to ") + target);
}

} // namespace dialogs
