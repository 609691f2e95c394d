// SPDX-License-Identifier: MIT
#include "NearMissWindow.h"

#include "DialogLook.h"
#include "SaveCsv.h"

#include "catalogue/LibraryRequirements.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/NearMissSearch.h"
#include "catalogue/Report.h"
#include "platform/WinPath.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/EscapeCloses.h"
#include "platform/widgets/OnError.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/ScrollingClient.h"
#include "platform/widgets/WindowOwner.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dialogs {

using platform::guarded;

namespace {

// Lines as the main window's Copy to Clipboard gives them: each followed by CR LF.
QString withWindowsBreaks(const QStringList &lines)
{
    // Every line gets CR LF, the last one included, and an empty list gives an empty string, for
    // example {"a", "b"} gives "a\r\nb\r\n".
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

// The question is only stored here and called later, so ticks are always read as they are when the
// window is shown or a search starts.
TNearMissForm::TNearMissForm(std::function<NearMissQuestion()> question, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_question(std::move(question))
{
    createControls();
    connectHandlers();
}

// Defined here, where NearMissSearch is a complete type, because destroying the unique_ptr member
// needs the full type.
TNearMissForm::~TNearMissForm() = default;

void TNearMissForm::createControls()
{
    setWindowTitle(QStringLiteral("Near Misses"));
    // The window does not count toward quitting the application when it is the last one closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::closeOnEscape(*this);
    setFont(dialogs::formFont());
    // The designed size; showEvent shrinks it to the screen on the first showing.
    resize(560, 560);

    RequirementList = new QListWidget(this);
    RequirementList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GroupButton = new platform::PushButton(QStringLiteral("&Group as Alternatives"), this);
    GroupButton->setToolTip(QStringLiteral("The selected libraries count as one requirement, met by any of them"));
    UngroupButton = new platform::PushButton(QStringLiteral("&Ungroup"), this);
    NearSpin = new QSpinBox(this);
    // The value goes to the search as the most requirements an MCU may lack; at 0 only MCUs that
    // meet every requirement can be answers.
    NearSpin->setRange(0, 99);
    NearSpin->setValue(1);
    auto *nearLabel = new QLabel(QStringLiteral("&Missing at most:"), this);
    nearLabel->setBuddy(NearSpin);
    SelectedTypeRadio = new QRadioButton(QStringLiteral("&Ticked MCUs of the selected type"), this);
    SelectedTypeRadio->setChecked(true);
    AllTypesRadio = new QRadioButton(QStringLiteral("&Every MCU of every installed compiler"), this);
    SearchButton = new platform::PushButton(QStringLiteral("&Search"), this);
    SearchButton->setDefault(true);
    CancelButton = new platform::PushButton(QStringLiteral("Cancel"), this);
    // Enabled only while a search runs: SearchButtonClick enables it and SearchTimerTimer disables
    // it again once the search has finished.
    CancelButton->setEnabled(false);
    SearchProgress = new QProgressBar(this);
    // A range of 0..1 at value 0 shows an empty bar until a search sets the real range.
    SearchProgress->setRange(0, 1);
    SearchProgress->setValue(0);
    ResultView = new QTreeWidget(this);
    ResultView->setRootIsDecorated(false);
    ResultView->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("MCU"), QStringLiteral("Missing")});
    ResultView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    UnreadableMemo = new QPlainTextEdit(this);
    UnreadableMemo->setReadOnly(true);
    UnreadableMemo->setMaximumHeight(70);
    UnreadableMemo->setPlaceholderText(QStringLiteral("Definition files that could not be read are listed here"));
    StatusLabel = new platform::ElidedLabel(this);
    CopyButton = new platform::PushButton(QStringLiteral("&Copy"), this);
    SaveButton = new platform::PushButton(QStringLiteral("Save as CS&V..."), this);
    CloseButton = new platform::PushButton(QStringLiteral("Close"), this);
    SearchTimer = new QTimer(this);
    // The timer polls the background search's progress on the GUI thread every 50 ms while a
    // search runs.
    SearchTimer->setInterval(50);

    auto *groupButtons = new QVBoxLayout;
    groupButtons->addWidget(GroupButton);
    groupButtons->addWidget(UngroupButton);
    groupButtons->addStretch();
    auto *requirementRow = new QHBoxLayout;
    requirementRow->addWidget(RequirementList, 1);
    requirementRow->addLayout(groupButtons);

    auto *scope = new QGridLayout;
    scope->addWidget(nearLabel, 0, 0);
    scope->addWidget(NearSpin, 0, 1);
    scope->addWidget(SelectedTypeRadio, 0, 2);
    scope->addWidget(AllTypesRadio, 1, 2);
    scope->setColumnStretch(3, 1);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchButton);
    searchRow->addWidget(CancelButton);
    searchRow->addWidget(SearchProgress, 1);

    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(StatusLabel, 1);
    bottomRow->addWidget(CopyButton);
    bottomRow->addWidget(SaveButton);
    bottomRow->addWidget(CloseButton);

    // The controls scroll where the window must be smaller than designed to fit the screen.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Required libraries (the ticked ones):"), this));
    layout->addLayout(requirementRow, 1);
    layout->addLayout(scope);
    layout->addLayout(searchRow);
    // Extra height is shared three parts to the results for one part to the requirement list.
    layout->addWidget(ResultView, 3);
    layout->addWidget(UnreadableMemo);
    layout->addLayout(bottomRow);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(platform::scrollingClient(content));
}

void TNearMissForm::connectHandlers()
{
    connect(GroupButton, &QPushButton::clicked, this, guarded([this] { GroupButtonClick(); }));
    connect(UngroupButton, &QPushButton::clicked, this, guarded([this] { UngroupButtonClick(); }));
    connect(SearchButton, &QPushButton::clicked, this, guarded([this] { SearchButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, guarded([this] { CancelButtonClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, guarded([this] { CopyButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, guarded([this] { SaveButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(SearchTimer, &QTimer::timeout, this, guarded([this] { SearchTimerTimer(); }));
}

void TNearMissForm::showEvent(QShowEvent *event)
{
    // Centred on the main window the first time, as large as designed where the screen has room, and
    // on the screen; afterwards the window stays where and as the user left it.
    if (!m_placed) {
        // Set before placing, so later showings keep the position and size the user left.
        m_placed = true;
        const QRect area = platform::availableArea(*this);
        const QMargins frame = platform::frameMargins(*this);
        // The size is fitted into the available area first, then the window is centred on the main
        // window, and then its geometry is pushed back into the area, because centring can move
        // part of it off the screen.
        resize(platform::clientSizeInArea(size(), frame, area));
        if (QWidget *mainWindow = parentWidget())
            platform::placeCentred(*this, mainWindow->frameGeometry().center(),
                                   mainWindow->screen()->virtualGeometry().topLeft());
        setGeometry(platform::clientGeometryInArea(geometry(), frame, area));
    }
    QWidget::showEvent(event);
}

void TNearMissForm::ShowWindow()
{
    // The ticks are taken again before showing, so the list reflects the main window's current
    // ticks.
    takeTicks(m_question());
    if (parentWidget())
        platform::belongTo(*this, *parentWidget());
    show();
    raise();
    activateWindow();
}

void TNearMissForm::takeTicks(const NearMissQuestion &question)
{
    // The list's current entries are handed in together with the new ticks, so groups already made
    // here take part in rebuilding the list.
    const QStringList kept = catalogue::regroupedRequirements(requirements(), question.tickedLibraries);
    RequirementList->clear();
    RequirementList->addItems(kept);
    // The caption names the type and the number of ticked MCUs, for example "Ticked MCUs of X
    // (3)"; an empty type name falls back to the generic wording.
    SelectedTypeRadio->setText(
            QStringLiteral("&Ticked MCUs of %1 (%2)")
                    .arg(question.selectedType.isEmpty() ? QStringLiteral("the selected type") : question.selectedType)
                    .arg(question.tickedMcus.size()));
}

QStringList TNearMissForm::requirements() const
{
    QStringList texts;
    for (int row = 0; row < RequirementList->count(); ++row)
        texts.append(RequirementList->item(row)->text());
    return texts;
}

void TNearMissForm::GroupButtonClick()
{
    const QList<QListWidgetItem *> chosen = RequirementList->selectedItems();
    // Fewer than two selected entries leave the list unchanged.
    if (chosen.size() < 2)
        return;
    // In list order, whatever order they were selected in.
    QList<int> rows;
    for (QListWidgetItem *item : chosen)
        rows.append(RequirementList->row(item));
    std::sort(rows.begin(), rows.end());
    // The texts are read before any item is deleted, since deleting shifts the rows; a group
    // already selected is joined flat, so "A|B" with "C" gives "A|B|C".
    QStringList members;
    for (int row : rows)
        members.append(RequirementList->item(row)->text());
    qDeleteAll(chosen);
    // Rows above the first chosen row are untouched by the deletions, so that row is still the
    // right place for the new group.
    RequirementList->insertItem(rows.first(), members.join(QLatin1Char('|')));
    RequirementList->setCurrentRow(rows.first());
}

void TNearMissForm::UngroupButtonClick()
{
    for (QListWidgetItem *item : RequirementList->selectedItems()) {
        // An entry without "|" yields one member and is skipped; the members of a group such as
        // "A|B" at row 2 go back as A at row 2 and B at row 3. The row is looked up anew for each
        // item because earlier insertions shift the rows.
        const QStringList members = item->text().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (members.size() < 2)
            continue;
        const int row = RequirementList->row(item);
        delete item;
        RequirementList->insertItems(row, members);
    }
}

bool TNearMissForm::isSearching() const
{
    // False before the first search and after a search reports that it has finished.
    return m_search && !m_search->progress().finished;
}

void TNearMissForm::SearchButtonClick()
{
    // A second click while a search is running is ignored.
    if (isSearching())
        return;
    // The question is read once, so the requirement list and the search sources come from the same
    // ticks.
    const NearMissQuestion question = m_question();
    takeTicks(question);
    SearchButton->setEnabled(false);
    const platform::OnError restore([this] { SearchButton->setEnabled(true); });
    ResultView->clear();
    UnreadableMemo->clear();
    StatusLabel->setFullText(QStringLiteral("Searching..."));

    // Files are named by full path here, on the GUI thread: the search must not depend on the
    // current directory, which the main window may change meanwhile.
    QList<catalogue::SearchSource> sources;
    // Kept for the report, so Copy and CSV match the scope that was searched even if the radio
    // buttons change afterwards.
    m_severalTypes = AllTypesRadio->isChecked();
    if (m_severalTypes) {
        for (const NearMissQuestion::TypeFolder &installed : question.installedTypes)
            sources.append(catalogue::sourceOfFolder(installed.type, installed.defsDir));
    } else {
        catalogue::SearchSource selected{
                question.selectedType, question.tickedMcus, {}, platform::currentDirectory(), {}};
        for (const QString &mcu : question.tickedMcus)
            selected.files.append(catalogue::definitionFilePath(mcu));
        sources.append(selected);
    }
    // Any earlier search object is destroyed by this assignment; the requirements come from the
    // list as takeTicks has just rebuilt it.
    m_search = std::make_unique<catalogue::NearMissSearch>(std::move(sources), requirements(), NearSpin->value());
    // At least 1, since a range of 0..0 would show a busy indicator instead of a bar when there
    // are no files.
    SearchProgress->setRange(0, int(std::max<qsizetype>(1, m_search->progress().total)));
    SearchProgress->setValue(0);
    CancelButton->setEnabled(true);
    SearchTimer->start();
}

void TNearMissForm::SearchTimerTimer()
{
    // One snapshot is used for both the bar and the finished test, so both agree.
    const catalogue::NearMissSearch::Progress progress = m_search->progress();
    SearchProgress->setValue(int(progress.checked));
    if (!progress.finished)
        return;
    // Stopping first means no later tick runs showAnswers again. A cancelled search also ends
    // here, once it reports that it has finished.
    SearchTimer->stop();
    CancelButton->setEnabled(false);
    SearchButton->setEnabled(true);
    showAnswers();
}

void TNearMissForm::CancelButtonClick()
{
    if (m_search)
        m_search->cancel();
}

void TNearMissForm::showAnswers()
{
    const catalogue::LibraryRequirements &required = m_search->requirements();
    const QList<catalogue::NearMiss> answers = m_search->answers().ordered();
    int exact = 0;
    // Repainting is held off while the rows are added, then done once.
    ResultView->setUpdatesEnabled(false);
    for (const catalogue::NearMiss &answer : answers) {
        QStringList missed;
        // The missing entries are indices into the requirements; each is turned back into its
        // text, such as "A|B".
        for (qsizetype requirement : answer.missing)
            missed.append(required.text(requirement));
        // An answer with nothing missing is an exact match; for example, 5 answers with 2 exact
        // give "2 with all, 3 near misses".
        exact += missed.isEmpty() ? 1 : 0;
        ResultView->addTopLevelItem(new QTreeWidgetItem({answer.type, answer.mcu, missed.join(QStringLiteral(", "))}));
    }
    ResultView->setUpdatesEnabled(true);
    ResultView->resizeColumnToContents(0);
    ResultView->resizeColumnToContents(1);

    QStringList problems;
    bool folderUnsearched = false;
    for (const catalogue::UnreadableFile &file : m_search->unreadable()) {
        // An empty file name means a whole type folder could not be read, so only the type is
        // shown; otherwise the type and the file are separated by a tab.
        const QString where = file.file.isEmpty() ? file.type : file.type + QLatin1Char('\t') + file.file;
        problems.append(where + QStringLiteral(": ") + file.message);
        folderUnsearched = folderUnsearched || file.file.isEmpty();
    }
    UnreadableMemo->setPlainText(problems.join(QLatin1Char('\n')));

    QString status = QStringLiteral("%1 with all, %2 near misses").arg(exact).arg(answers.size() - exact);
    if (!problems.isEmpty())
        status += QStringLiteral(", %1 not readable").arg(problems.size());
    // The answers lack every MCU of such a folder; the user must not take them for the whole answer.
    if (folderUnsearched)
        status += QStringLiteral(" - incomplete: a folder could not be searched");
    // Only a cancelled search reports how many of its files were checked before it stopped.
    if (m_search->isCancelled())
        status += QStringLiteral(" (cancelled after %1 of %2 files)")
                          .arg(m_search->progress().checked)
                          .arg(m_search->progress().total);
    StatusLabel->setFullText(status);
}

QString TNearMissForm::answerText() const
{
    QStringList lines;
    // Until a search has finished the text is empty, so Copy puts an empty text on the clipboard.
    if (m_search && m_search->progress().finished) {
        for (const catalogue::Report::Row &row :
             m_search->answers().report(m_search->requirements(), m_severalTypes).rows)
            lines.append(row.text);
    }
    return withWindowsBreaks(lines);
}

void TNearMissForm::CopyButtonClick()
{
    QGuiApplication::clipboard()->setText(answerText());
}

QByteArray TNearMissForm::answerCsv() const
{
    catalogue::Report report;
    // Without a finished search the report carries only the three field names, so the CSV still
    // has its header columns.
    if (m_search && m_search->progress().finished)
        report = m_search->answers().report(m_search->requirements(), m_severalTypes);
    else
        report.fields = {"type", "mcu", "missing"};
    return catalogue::formatReport(report, catalogue::Format::Csv);
}

void TNearMissForm::SaveButtonClick()
{
    const QString target = saveCsvAs(this, QStringLiteral("Save Near Misses as CSV"), QStringLiteral("near-misses.csv"),
                                     answerCsv(), m_lastSaveFolder);
    // An empty target means nothing was saved, and the status line is then left as it was.
    if (!target.isEmpty())
        StatusLabel->setFullText(QStringLiteral("Saved to ") + target);
}

} // namespace dialogs
