// SPDX-License-Identifier: MIT
#include "MainUnit.h"

#include "LibraryCountsView.h"

#include "catalogue/LibraryMatch.h"
#include "catalogue/LibraryRequirements.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/McuSelection.h"
#include "catalogue/OrdinalSort.h"
#include "catalogue/Renewal.h"
#include "catalogue/SetTicks.h"
#include "dialogs/EditfileEnglish.h"
#include "dialogs/MCULibs.h"
#include "platform/Errors.h"
#include "platform/MessagePump.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MemoText.h"
#include "platform/widgets/OnError.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/WindowOwner.h"
#include "settings/SavedSets.h"
#include "settings/Settings.h"
#include "settings/WindowChoices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace app {

using platform::OnError;

namespace {

// The character the Enter key types in a text field.
constexpr QChar EnterKey = u'\r';

// For example, 3 ticked out of 10 gives "(3/10)".
QString counterText(int part, int whole)
{
    return QStringLiteral("(%1/%2)").arg(part).arg(whole);
}

void setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    // adjustSize lets the label grow to fit a longer counter, such as "(120/1500)".
    label->adjustSize();
}

// The result field's lines, as a string list would count them: a break after the last line adds none.
int lineCount(const QPlainTextEdit *memo)
{
    return int(platform::splitLines(platform::memoText(*memo)).size());
}

// Shown in the result field of a window that lists no compiler, so the user learns where to point it.
// Under Wine the folders lie in the prefix that WINEPREFIX chooses; on Windows there is no prefix.
QString whereCompilersWereSought(const settings::DefsDirArray &defaults)
{
    const QString folder = settings::compilersFolder(defaults);
    // Cutting the compilers folder and the delimiter after it leaves only the part of that default
    // path below it, which names one compiler's Defs folder.
    const QString example = defaults[6].mid(folder.size() + 1);
    const QString prefix = platform::winePrefix();
    QString host = platform::hostPath(folder);
    // hostPath is empty when the folder lies on no drive that the prefix maps.
    if (host.isEmpty())
        host = QStringLiteral("on no drive of the prefix");
    const QString searched = QStringLiteral("Searched for the Defs folder of each compiler (such as \"%1\") in\n%2\n")
                                     .arg(example, folder);
    const QString listed = QStringLiteral("A compiler is listed when its Defs folder is there; Setup then chooses "
                                          "the folder each listed compiler's definition files are read from.");
    // With no Wine prefix, the prefix line and the host path are left out.
    if (prefix.isEmpty())
        return QStringLiteral("No compiler found.\n\n%1\n%2").arg(searched, listed);
    return QStringLiteral("No compiler found.\n\n"
                          "Wine prefix: %1\n\n"
                          "%2(%3)\n\n"
                          "To use the compilers of another Wine prefix, start Chipsift with WINEPREFIX set to "
                          "that prefix. %4")
            .arg(prefix, searched, host, listed);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    createControls();
    connectHandlers();
    // This comes after createControls because the view takes both lists and connects to their
    // models; CheckListBox2 holds the MCUs and CheckListBox1 holds the libraries.
    m_libraryCounts = std::make_unique<LibraryCountsView>(*CheckListBox2, *CheckListBox1);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only show events that the program itself causes run FormShow; spontaneous ones from the
    // window system, such as a restore after minimising, do not repeat the start-up.
    if (!event->spontaneous())
        platform::runHandler([this] { FormShow(); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only the first typed character is passed on, and keys that type nothing, such as arrows,
        // are skipped; the base filter still runs, so the field still gets the key.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty()) {
            if (watched == Edit1)
                platform::runHandler([&] { Edit1KeyPress(typed.at(0)); });
            else if (watched == Edit2)
                platform::runHandler([&] { Edit2KeyPress(typed.at(0)); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::UpdateMcuCounter()
{
    const int ticked = CheckListBox2->checkedCount();
    setCaption(Label4, counterText(ticked, CheckListBox2->count()));
    // Kept for Button2Click, whose counter divides the number of matches by the number of ticked
    // MCUs.
    CheckedMcuCount = ticked;
}

void TForm1::UpdateLibraryCounter()
{
    setCaption(Label6, counterText(CheckListBox1->checkedCount(), CheckListBox1->count()));
}

void TForm1::FormShow()
{
    platform::setHourglassCursor();
    RadioGroup1->clearItems();
    platform::processPendingMessages();
    StartDir = platform::currentDirectory();
    // Armed here rather than at creation, so the start-up sequence always finds StartDir recorded.
    Timer1->start();
}

void TForm1::Timer1Timer()
{
    // Stopped first so that each start runs the start-up once; Setup1Click starts the timer again
    // to run the whole sequence anew after an edit.
    Timer1->stop();
    platform::setHourglassCursor();
    // The normal path resets the cursor itself at the end of this method.
    const OnError restoreCursor([] { platform::resetCursor(); });
    platform::processPendingMessages();
    // What a write killed half-way left is put right before any of these files is read.
    settings::repairSettingsFile();
    platform::repairFileWrites(setupFilePath());
    catalogue::repairCatalogues(StartDir);
    const settings::DefsDirArray &defaults = settings::defaultDefsDirs(platform::windowsVersion());
    DefsDirs = defaults;
    // The settings are completed before they are read. Relative Defs folders are resolved against
    // StartDir, the folder the program started in, because the current directory changes with the
    // selected type.
    settings::completeSettings(DefsDirs);
    const settings::SavedSelection saved = settings::readSettings(DefsDirs);
    settings::resolveRelativeDefsDirs(DefsDirs, StartDir);
    ShowCounts1->setChecked(settings::readShowCounts());
    // Setting shown to true queues a count; it runs from the timer, after this method has filled
    // the lists.
    m_libraryCounts->setShown(ShowCounts1->isChecked());

    RadioGroup1->clearItems();
    QStringList listed;
    for (int type : settings::presentTypes()) {
        RadioGroup1->addItem(settings::TypeCaptions[type]);
        listed.append(settings::TypeCaptions[type]);
    }
    // One 20-pixel row per type plus one more, so three types give a height of 80.
    RadioGroup1->setFixedHeight((RadioGroup1->count() + 1) * 20);
    if (listed.isEmpty())
        Memo1->setPlainText(whereCompilersWereSought(defaults));
    // A saved position that no longer exists among the listed types falls back to the first one.
    int savedSelection = settings::positionToSelect(saved, listed);
    if (savedSelection >= RadioGroup1->count())
        savedSelection = 0;

    makeDefsDirCurrent(settings::DefsDirOfType(DefsDirs, RadioGroup1->item(savedSelection)));
    RadioGroup1->setItemIndex(savedSelection);
    RadioGroup1Click();
    UpdateMcuCounter();
    UpdateLibraryCounter();
    platform::resetCursor();
}

void TForm1::makeDefsDirCurrent(const QString &defsDir)
{
    // When the Defs folder is missing, the start folder becomes current instead, so later reads do
    // not point at a folder that is gone.
    platform::setCurrentDirectory(platform::directoryExists(defsDir) ? defsDir : StartDir);
}

void TForm1::RadioGroup1Click()
{
    // Button2 stays hidden while the type loads and comes back through restore, on the normal path
    // and on an error alike.
    Button2->hide();
    platform::setHourglassCursor();
    const auto restore = [this] {
        platform::resetCursor();
        Button2->show();
    };
    const OnError restoreOnError(restore);
    Memo1->clear();
    // The counter speaks of the field's lines: left standing it would count answers no longer shown.
    Label5->clear();
    platform::processPendingMessages();

    const QString caption = RadioGroup1->item(RadioGroup1->itemIndex());
    const QString defsDir = settings::DefsDirOfType(DefsDirs, caption);
    // A type with no Defs folder leaves the current directory as it was.
    if (!defsDir.isEmpty())
        makeDefsDirCurrent(defsDir);
    Button1->show();
    // The saved catalogue is used only if it was made from the current definition folder;
    // otherwise the folder is scanned again, and the scan saves a new catalogue.
    if (catalogue::catalogueMadeFrom(catalogue::cataloguePathsOf(StartDir, caption), catalogue::definitionFolder()))
        LoadCatalogue();
    else
        Button1Click();

    restore();
    UpdateMcuCounter();
    UpdateLibraryCounter();
    // Stored as both a position and a caption, so the next start can find the type even if the
    // list of types has changed.
    settings::storeSelection(RadioGroup1->itemIndex(), RadioGroup1->item(RadioGroup1->itemIndex()));
}

QString TForm1::setupFilePath() const
{
    return platform::withTrailingDelimiter(StartDir) + QStringLiteral("Chipsift.ini");
}

catalogue::CataloguePaths TForm1::selectedTypeCatalogue() const
{
    return catalogue::cataloguePathsOf(StartDir, RadioGroup1->item(RadioGroup1->itemIndex()));
}

void TForm1::Button1Click()
{
    Button1->hide();
    platform::setHourglassCursor();
    const auto restore = [this] {
        CheckListBox1->setUpdatesEnabled(true);
        CheckListBox2->setUpdatesEnabled(true);
        Button1->show();
        platform::resetCursor();
    };
    const OnError restoreOnError(restore);
    platform::processPendingMessages();
    // The paths are taken before the lists are cleared, while the selected type is still known.
    const catalogue::CataloguePaths paths = selectedTypeCatalogue();
    CheckListBox1->clear();
    CheckListBox2->clear();
    // Pumping messages here lets the emptied lists be drawn before the long scan begins.
    platform::processPendingMessages();

    const QStringList definitionFiles = catalogue::findDefinitionFiles();
    // Drawing is switched off while each MCU is appended through the callback, and switched on
    // again by restore.
    CheckListBox1->setUpdatesEnabled(false);
    CheckListBox2->setUpdatesEnabled(false);
    const catalogue::RenewalResult renewal = catalogue::scanDefinitionFiles(
            definitionFiles, [this](const QString &mcu) { CheckListBox2->appendItem(mcu); });
    CheckListBox1->setItems(renewal.libraries);
    // The definition folder is saved with the catalogue; catalogueMadeFrom compares against it the
    // next time the type is selected.
    m_catalogue.save(paths, CheckListBox2->items(), CheckListBox1->items(), catalogue::definitionFolder());

    restore();
    UpdateMcuCounter();
    UpdateLibraryCounter();
}

void TForm1::LoadCatalogue()
{
    const catalogue::CataloguePaths paths = selectedTypeCatalogue();
    CheckListBox1->setUpdatesEnabled(false);
    CheckListBox2->setUpdatesEnabled(false);
    const auto resumeDrawing = [this] {
        CheckListBox1->setUpdatesEnabled(true);
        CheckListBox2->setUpdatesEnabled(true);
    };
    const OnError resumeDrawingOnError(resumeDrawing);
    CheckListBox2->setItems(m_catalogue.loadMcus(paths.mcus));
    CheckListBox1->setItems(m_catalogue.loadLibraries(paths.libraries));
    resumeDrawing();
}

void TForm1::Button2Click()
{
    Label5->clear();
    Button2->hide();
    Memo1->clear();
    platform::setHourglassCursor();
    const auto restore = [this] {
        Memo1->setUpdatesEnabled(true);
        Button2->show();
        platform::resetCursor();
    };
    const OnError restoreOnError(restore);
    platform::processPendingMessages();

    Memo1->setUpdatesEnabled(false);
    // Each matching MCU is appended at the end with a line break after it; lineCount then ignores
    // the last break, so 4 matches give 4 lines.
    catalogue::matchMcus(CheckListBox2->checkedItems(), CheckListBox1->checkedItems(), [this](const QString &mcu) {
        Memo1->moveCursor(QTextCursor::End);
        Memo1->insertPlainText(mcu + QLatin1Char('\n'));
    });

    restore();
    // This uses CheckedMcuCount from the last UpdateMcuCounter, so 4 matches of 10 ticked MCUs
    // give "(4/10)".
    setCaption(Label5, counterText(lineCount(Memo1), CheckedMcuCount));
}

void TForm1::setTicks(platform::CheckListBox *list, bool checked)
{
    // Each setChecked changes the model, which makes LibraryCountsView ask again; its timer merges
    // the whole loop into one count.
    for (int row = 0; row < list->count(); ++row)
        list->setChecked(row, checked);
}

void TForm1::Button3Click()
{
    setTicks(CheckListBox2, true);
    UpdateMcuCounter();
}

void TForm1::Button4Click()
{
    setTicks(CheckListBox2, false);
    UpdateMcuCounter();
}

void TForm1::Button5Click()
{
    setTicks(CheckListBox1, true);
    UpdateLibraryCounter();
}

void TForm1::Button6Click()
{
    setTicks(CheckListBox1, false);
    UpdateLibraryCounter();
}

void TForm1::setTicksByPrefix(const QString &fieldText, bool checked)
{
    // The prefix comes from the field's text; MCUs that do not start with it keep their ticks.
    const QString prefix = catalogue::selectionPrefix(fieldText);
    for (int row = 0; row < CheckListBox2->count(); ++row) {
        if (catalogue::nameStartsWithPrefix(CheckListBox2->item(row)->text(), prefix))
            CheckListBox2->setChecked(row, checked);
    }
    UpdateMcuCounter();
}

void TForm1::Button7Click()
{
    setTicksByPrefix(Edit1->text(), true);
}

void TForm1::Button9Click()
{
    setTicksByPrefix(Edit2->text(), false);
}

void TForm1::Edit1KeyPress(QChar key)
{
    // Enter in the first field ticks the MCUs that start with the prefix; in the second field it
    // unticks them.
    if (key == EnterKey)
        Button7Click();
}

void TForm1::Edit2KeyPress(QChar key)
{
    if (key == EnterKey)
        Button9Click();
}

void TForm1::Button8Click()
{
    // selectAll only shows what is copied; the clipboard receives the field's whole text.
    Memo1->selectAll();
    QGuiApplication::clipboard()->setText(platform::memoText(*Memo1));
}

void TForm1::CheckListBox1Click()
{
    UpdateLibraryCounter();
}

void TForm1::CheckListBox2ClickCheck()
{
    UpdateMcuCounter();
}

void TForm1::CheckListBox2MouseDown(Qt::MouseButton button, const QPoint &position)
{
    // Only a right click on an item opens the viewer; a click on an empty part of the list does
    // nothing.
    if (button != Qt::RightButton)
        return;
    QListWidgetItem *item = CheckListBox2->itemAt(position);
    if (!item)
        return;
    CheckListBox2->setCurrentItem(item);
    // The list keeps the keyboard, so the window's keys go on working after a look at the libraries.
    showMcuLibraries(*item, false);
}

void TForm1::CheckListBox2ContextKey()
{
    // Asked for by key: the keyboard goes to the viewer, where Escape closes it again.
    if (const QListWidgetItem *item = CheckListBox2->currentItem())
        showMcuLibraries(*item, true);
}

void TForm1::showMcuLibraries(const QListWidgetItem &item, bool viewerTakesFocus)
{
    QStringList libraries;
    catalogue::ReadMcuLibraries(item.text(), libraries);
    // The list is sorted before it is marked, so the marks computed next line up with the lines
    // shown in the viewer.
    catalogue::exchangeSortOrdinal(libraries);
    const QStringList tickedLibraries = CheckListBox1->checkedItems();
    dialogs::Form2->Memo1->setPlainText(libraries.join(QLatin1Char('\n')));
    dialogs::Form2->MarkTicked(catalogue::markTickedLibraries(libraries, tickedLibraries), int(tickedLibraries.size()));
    dialogs::Form2->setWindowTitle(QStringLiteral("Libraries of ") + item.text());
    platform::belongTo(*dialogs::Form2, *this);
    dialogs::Form2->ShowLibraries(viewerTakesFocus);
}

void TForm1::Setup1Click()
{
    // Read before the editor opens, so that a position chosen by hand survives the restart below.
    const settings::SavedSelection beforeEditing = settings::readSavedSelection();
    dialogs::EditFileForm->EditFile(QStringLiteral("Chipsift"), QStringLiteral("Setup"), setupFilePath(), true);
    // However the editor was left: a file saved before its close box was pressed is saved all the same.
    if (dialogs::EditFileForm->fileSaved()) {
        settings::keepPositionChosenByHand(beforeEditing);
        // Restarting Timer1 reruns the whole start-up, which reads the edited file again.
        Timer1->start();
    }
}

void TForm1::FindMcu1Click()
{
    CheckListBox2->openFilter();
}

void TForm1::FindLibrary1Click()
{
    CheckListBox1->openFilter();
}

void TForm1::OnlyTickedMcus1Click()
{
    CheckListBox2->setOnlyChecked(OnlyTickedMcus1->isChecked());
}

void TForm1::OnlyTickedLibraries1Click()
{
    CheckListBox1->setOnlyChecked(OnlyTickedLibraries1->isChecked());
}

dialogs::NearMissQuestion TForm1::nearMissQuestion() const
{
    dialogs::NearMissQuestion question;
    question.tickedLibraries = CheckListBox1->checkedItems();
    question.tickedMcus = CheckListBox2->checkedItems();
    if (RadioGroup1->itemIndex() >= 0)
        question.selectedType = RadioGroup1->item(RadioGroup1->itemIndex());
    for (int position = 0; position < RadioGroup1->count(); ++position) {
        const QString type = RadioGroup1->item(position);
        question.installedTypes.append({type, settings::DefsDirOfType(DefsDirs, type)});
    }
    return question;
}

void TForm1::NearMisses1Click()
{
    // The form is made once, on first use, as a child of this window; the function it is given
    // asks for the current ticks each time instead of taking them now.
    if (!m_nearMissForm)
        m_nearMissForm = new dialogs::TNearMissForm([this] { return nearMissQuestion(); }, this);
    m_nearMissForm->ShowWindow();
}

void TForm1::ShowCounts1Click()
{
    m_libraryCounts->setShown(ShowCounts1->isChecked());
    settings::storeShowCounts(ShowCounts1->isChecked());
}

void TForm1::CompareTickedMcus1Click()
{
    const QStringList mcus = CheckListBox2->checkedItems();
    if (mcus.isEmpty())
        throw platform::Error(QStringLiteral("Tick the MCUs to compare first."));
    // More than MostMcus ticked MCUs are refused before the compare window is made.
    if (mcus.size() > dialogs::TCompareForm::MostMcus)
        throw platform::Error(QStringLiteral("%1 MCUs are ticked; up to %2 can be compared side by side.")
                                      .arg(mcus.size())
                                      .arg(dialogs::TCompareForm::MostMcus));
    if (!m_compareForm)
        m_compareForm = new dialogs::TCompareForm(this);
    m_compareForm->ShowComparison(mcus, CheckListBox1->checkedItems());
}

void TForm1::SaveTickedLibraries1Click()
{
    const QStringList ticked = CheckListBox1->checkedItems();
    if (ticked.isEmpty())
        throw platform::Error(QStringLiteral("Tick the libraries to save first."));
    bool named = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Save Ticked Libraries"),
                                               QStringLiteral("Name of the set:"), QLineEdit::Normal, QString(),
                                               &named);
    if (!named)
        return;
    if (const QString problem = settings::savedSetNameProblem(name); !problem.isEmpty())
        throw platform::Error(problem);
    // The alternatives grouped in Near Misses stay groups in the set.
    const QStringList groups = m_nearMissForm ? m_nearMissForm->requirements() : QStringList();
    settings::storeSavedSet(name, catalogue::regroupedRequirements(groups, ticked));
}

void TForm1::TickSavedSet1Show()
{
    // Rebuilt each time the menu is shown, so it lists the sets the settings file holds at that
    // moment; each action captures its name by value.
    TickSavedSet1->clear();
    const QStringList names = settings::savedSetNames();
    for (const QString &name : names)
        connect(TickSavedSet1->addAction(name), &QAction::triggered, this,
                platform::guarded([this, name] { TickSavedSetClick(name); }));
    if (names.isEmpty())
        TickSavedSet1->addAction(QStringLiteral("(none saved)"))->setEnabled(false);
}

void TForm1::TickSavedSetClick(const QString &name)
{
    // Read again at the click, because the set may have been removed from the file since the menu
    // was built.
    const std::optional<QStringList> set = settings::readSavedSet(settings::settingsFilePath(), name);
    if (!set)
        throw platform::Error(QStringLiteral("The settings file no longer holds the set \"%1\".").arg(name));
    const catalogue::TickedLibraryMarks ticks = catalogue::ticksOfSet(CheckListBox1->items(), *set);
    // ticksOfSet was given the list's items, so its ticked values are taken row by row in the same
    // order.
    for (int row = 0; row < CheckListBox1->count(); ++row)
        CheckListBox1->setChecked(row, ticks.ticked.at(row));
    UpdateLibraryCounter();
    // The set's libraries that this type lacks are reported after the rest have been ticked.
    if (ticks.lacking.isEmpty())
        return;
    // itemIndex is -1 when no type is selected, which gives "This type" in the message.
    const int type = RadioGroup1->itemIndex();
    platform::showErrorBox(QStringLiteral("%1 has no library %2 of the set \"%3\".")
                                   .arg(type < 0 ? QStringLiteral("This type") : RadioGroup1->item(type),
                                        ticks.lacking.join(QStringLiteral(", ")), name));
}

} // namespace app
