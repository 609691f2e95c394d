// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"
#include "TestPrefix.h"
#ifndef Q_OS_WIN
#include "PermissionBits.h"
#endif
#include "app/MainUnit.h"
#include "dialogs/MCULibs.h"
#include "dialogs/NearMissWindow.h"
#include "platform/Errors.h"
#include "platform/WinPath.h"
#include "platform/WriteLeftovers.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/WineFonts.h"
#include "settings/Settings.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {
// A Windows path inside the prefix, which init creates and makes current before each test.
const QString StartDirectory = QStringLiteral("C:\\Start");
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartWithoutSettingsFile();
    void savedSelectionBeyondListedTypesSelectsFirst();
    void noTypePresentReportsIndexError_data();
    void noTypePresentReportsIndexError();
    void relativeWinePrefixIsRefused();
    void hostPathInSettingsNamesThatFolder();
    void relativeDefsFolderIsInTheWorkingFolder_data();
    void relativeDefsFolderIsInTheWorkingFolder();
    void catalogueOfAnotherFolderIsRenewed_data();
    void catalogueOfAnotherFolderIsRenewed();
    void settingsPointingElsewhereRenewTheCatalogue();
    void renewalCutShortIsRenewedAtTheNextSwitch();
    void startRepairsWhatKilledWritesLeft();
    void savedCaptionOutlastsANewCompiler();
    void unwritableSettingsFileStopsStartUp();
    void earlierWindowsListsProgramFilesTypes();
    void missingConfiguredDirectoryScansStartDir();
    void switchLoadsCatalogueOrRenewsAndStoresSelection();
    void switchEmptiesTheResultCounterWithTheField();
    void clickingSelectedTypeAgainDoesNothing();
    void renewalFailingAtBrokenFileKeepsFilesAndRestoresControls();
    void renewalOfAFolderThatCannotBeListedKeepsTheFiles_data();
    void renewalOfAFolderThatCannotBeListedKeepsTheFiles();
    void userTicksRefreshTheirCounters();
    void processListsMatchesOverLastCountedTicks();
    void prefixCommandsTickByName_data();
    void prefixCommandsTickByName();
    void enterInPrefixFieldRunsItsCommand();
    void altLetterTypesNothing_data();
    void altLetterTypesNothing();
    void tabLeavesTheResultField_data();
    void tabLeavesTheResultField();
    void copyPutsResultLinesWithWindowsBreaks();
    void counterAndCopyTakeTheTextAsTheFieldHoldsIt_data();
    void counterAndCopyTakeTheTextAsTheFieldHoldsIt();
    void viewerShowsOrdinalOrderAndSurvivesErrors();
    void narrowedListsLeaveEveryCommandAsItWas();
    void viewerMarksTheTickedLibraries();
    void rightClickLeavesTheKeyboardWithTheList();
    void altTOpensTheToolsMenu();
    void viewerFrameIsCentredOnTheMainWindowAndKeptOnTheDesktop_data();
    void viewerFrameIsCentredOnTheMainWindowAndKeptOnTheDesktop();
    void frameStartsOnTheAvailableScreen();
    void everyControlIsReachedOnAScreenSmallerThanTheWindow();
    void everyCaptionFitsItsButton();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void keyOpensTheMenuBarWithSetupHighlighted_data();
    void keyOpensTheMenuBarWithSetupHighlighted();
    void contextKeyShowsTheCurrentMcusLibraries_data();
    void contextKeyShowsTheCurrentMcusLibraries();
    void firstSpaceTicksTheListsFirstItem_data();
    void firstSpaceTicksTheListsFirstItem();

private:
    void startProgram();
    // Starts the program again in the folder the first start was made in.
    void restartProgram();
    void writeSettings(const QByteArray &content);
    QByteArray settingsContent() const;
    QString settingsHostPath() const { return platform::hostPath(settings::settingsFilePath()); }
    QStringList listedTypes() const;
    void chooseType(int position);
    void rightClickMcu(int row);
    // The viewer's lines that are drawn bold: laid out in the bold face, as wide as that face's text;
    // {-1} when a line is laid out in another face than its format names.
    static QList<int> boldLines();

    // Held in an optional so that init can build a fresh prefix per test and cleanup can destroy
    // it after the window and the viewer.
    std::optional<TestPrefix> m_prefix;
    std::unique_ptr<dialogs::TForm2> m_viewer;
    std::unique_ptr<app::TForm1> m_form;
    QStringList m_errors;
};

void TestMainWindow::initTestCase()
{
    // Fonts are added once for the whole run, before any window is built.
    platform::addWineFonts(); // as the program does
}

void TestMainWindow::init()
{
    // Set-up runs in the fixture's order: prefix, error box handler, settings file removed, start
    // folder made current, viewer published in dialogs::Form2.
    m_prefix.emplace();
    QVERIFY(m_prefix->isValid());
    m_errors.clear();
    platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
    QFile::remove(settingsHostPath());
    m_prefix->makeDir(StartDirectory);
    platform::setCurrentDirectory(StartDirectory);
    m_viewer = std::make_unique<dialogs::TForm2>();
    dialogs::Form2 = m_viewer.get();
}

void TestMainWindow::cleanup()
{
    // The window goes before the viewer it may reach through dialogs::Form2.
    m_form.reset();
    m_viewer.reset();
    dialogs::Form2 = nullptr;
    QFile::remove(settingsHostPath());
    // unwritableSettingsFileStopsStartUp leaves a folder at the settings path, which QFile::remove
    // does not take away.
    QDir().rmdir(settingsHostPath());
    // Tests that set an earlier Windows version are put back to 10.0, so the next test searches
    // the public folders.
    platform::setWindowsVersion({10, 0});
    platform::setErrorBoxHandler({});
    // Without this, a test that fails while the hourglass is up would leave it for the next test.
    platform::resetCursor();
    m_prefix.reset();
}

void TestMainWindow::startProgram()
{
    // Start-up runs from Timer1, so the timer must be running right after show and stopped once
    // start-up ends. Unlike the fixture's version, no selected type is required, so starts that
    // list nothing pass too.
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    QVERIFY(m_form->Timer1->isActive());
    QTRY_VERIFY(!m_form->Timer1->isActive());
}

void TestMainWindow::restartProgram()
{
    // The first start moved the current folder to the selected type's Defs folder, and restoring
    // StartDirectory gives the restart the same working folder. The new window is built before the
    // assignment destroys the old one.
    platform::setCurrentDirectory(StartDirectory);
    startProgram();
}

void TestMainWindow::writeSettings(const QByteArray &content)
{
    // WriteOnly truncates, so the file holds exactly this content, with no keys completed.
    QFile file(settingsHostPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestMainWindow::settingsContent() const
{
    QFile file(settingsHostPath());
    // Returns an empty array when the file is absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TestMainWindow::listedTypes() const
{
    QStringList captions;
    for (int i = 0; i < m_form->RadioGroup1->count(); ++i)
        captions.append(m_form->RadioGroup1->item(i));
    return captions;
}

void TestMainWindow::chooseType(int position)
{
    // Takes the radio buttons in findChildren order as their positions.
    const auto buttons = m_form->RadioGroup1->findChildren<QRadioButton *>();
    QTest::mouseClick(buttons.at(position), Qt::LeftButton);
}

void TestMainWindow::rightClickMcu(int row)
{
    QListWidget *list = m_form->CheckListBox2;
    const QRect itemRect = list->visualItemRect(list->item(row));
    // Press and release are sent as separate events at the item's centre.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, itemRect.center());
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, itemRect.center());
}

QList<int> TestMainWindow::boldLines()
{
    QList<int> lines;
    const QPlainTextEdit *memo = dialogs::Form2->Memo1;
    QFont bold = memo->font();
    bold.setBold(true);
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next()) {
        // Asking for the bounding rect forces the block to be laid out, so its layout has a first
        // line to measure.
        memo->document()->documentLayout()->blockBoundingRect(block);
        const qreal drawn = block.layout()->lineAt(0).naturalTextWidth();
        // Only the first fragment's weight decides which face the whole line is expected in.
        const bool inBold = block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
        const qreal expected = QFontMetricsF(inBold ? bold : memo->font()).horizontalAdvance(block.text());
        // A difference of more than half a pixel between drawn and expected width means the line
        // was laid out in another face.
        if (qAbs(drawn - expected) > 0.5) {
            qWarning() << block.text() << "is drawn" << drawn << "wide, not" << expected;
            return {-1}; // a line not drawn in the face its format names
        }
        if (inBold)
            lines.append(block.blockNumber());
    }
    return lines;
}

void TestMainWindow::firstStartWithoutSettingsFile()
{
    // Two MCU files go under mP's public folder, and an empty PIC32 folder is made, which is still
    // listed as a type.
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\P18F452.mlk"),
                        definitionFile({QStringLiteral("UART"), QStringLiteral("CAN")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\P16F877.mlk"),
                        definitionFile({QStringLiteral("ADC"), QStringLiteral("UART")}));
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroC PRO for PIC32")));

    startProgram();

    QVERIFY(m_errors.isEmpty());
    // The missing settings file is created and completed with the defaults, beginning with mP's
    // public Defs folder.
    QVERIFY(settingsContent().startsWith(
            "[PIC]\r\nmP=C:\\Users\\Public\\Documents\\MikroElektronika\\mikroPascal PRO for PIC\\Defs\r\n"));
    // The start stores the selection together with its caption.
    QVERIFY(settingsContent().endsWith("[TypeSelection]\r\nValue=0\r\nCaption=mP - PIC\r\n"));
    QCOMPARE(listedTypes(), QStringList({"mP - PIC", "mC - PIC32"}));
    QCOMPARE(m_form->RadioGroup1->height(), 60);
    QCOMPARE(m_form->RadioGroup1->itemIndex(), 0);
    // The current folder moves to the selected type's Defs folder, while StartDir keeps the folder
    // the program started in.
    QCOMPARE(platform::currentDirectory(), publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")));
    QCOMPARE(m_form->StartDir, StartDirectory);
    // Both lists are sorted whatever order the files were written in. The library list is the
    // union of the MCUs' libraries.
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"P16F877", "P18F452"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"ADC", "CAN", "UART"}));
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(0/2)"));
    QCOMPARE(m_form->Label6->text(), QStringLiteral("(0/3)"));
    // The catalogue files "<caption>_mcus.txt" and "<caption>_libs.txt" are written in the start
    // folder with CRLF line ends.
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt")),
             QByteArray("P16F877\r\nP18F452\r\n"));
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_libs.txt")),
             QByteArray("ADC\r\nCAN\r\nUART\r\n"));
    QVERIFY(!m_form->Button1->isHidden());
    QVERIFY(!m_form->Button2->isHidden());
    QVERIFY(!platform::hourglassCursorShown());
}

void TestMainWindow::savedSelectionBeyondListedTypesSelectsFirst()
{
    for (const char *compiler : {"mikroPascal PRO for dsPIC", "mikroBasic PRO for PIC", "mikroC PRO for PIC32"})
        m_prefix->makeDir(publicDefsDir(QString::fromLatin1(compiler)));
    // Saves Value=5 while only three types will be listed.
    writeSettings("[TypeSelection]\r\nValue=5\r\n");

    startProgram();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(listedTypes(), QStringList({"mP - dsPIC", "mB - PIC", "mC - PIC32"}));
    // The out-of-range position selects the first type, and 0 is stored back.
    QCOMPARE(m_form->RadioGroup1->itemIndex(), 0);
    QVERIFY(settingsContent().contains("[TypeSelection]\r\nValue=0\r\n"));
    // An empty Defs folder still gives a catalogue file, an empty one.
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - dsPIC_mcus.txt")), QByteArray());
}

void TestMainWindow::noTypePresentReportsIndexError_data()
{
    QTest::addColumn<int>("windowsMajor");
    QTest::addColumn<QString>("folder");
    // Each row gives the Windows major version and the folder the message must name.
    QTest::newRow("Windows 10") << 10 << QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika");
    QTest::newRow("Windows XP") << 5 << QStringLiteral("C:\\Program Files\\MikroElektronika");
}

// The error box stays; the empty window then says where it looked and how to point it elsewhere.
void TestMainWindow::noTypePresentReportsIndexError()
{
    QFETCH(int, windowsMajor);
    QFETCH(QString, folder);
    // Version 6 or later searches the public table, so the folder made next comes from the Program
    // Files table; for XP it is the other way round.
    platform::setWindowsVersion({windowsMajor, 1});
    // A compiler under the other Windows version's folder is not listed.
    m_prefix->makeDir((windowsMajor >= 6 ? settings::DefaultDefsDirsProgramFiles : settings::DefaultDefsDirsPublic)[0]);

    startProgram();

    // The error box comes up with this text, and the window keeps no type.
    QCOMPARE(m_errors, QStringList({"List index out of bounds (0)"}));
    QCOMPARE(m_form->RadioGroup1->count(), 0);
    QCOMPARE(m_form->RadioGroup1->height(), 20);
    // With no type selected, the current folder stays at the start folder and Renew Lists is
    // hidden.
    QCOMPARE(platform::currentDirectory(), StartDirectory);
    QVERIFY(m_form->Button1->isHidden());
    QVERIFY(!platform::hourglassCursorShown());
    const QString told = m_form->Memo1->toPlainText();
    // The message names the folder searched, followed by a line break, and points to Setup.
    QVERIFY2(told.contains(folder + QLatin1Char('\n')), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Setup")), qPrintable(told));
#ifdef Q_OS_WIN
    // Windows is the system itself: no prefix to name, and the folder is where the user finds it.
    QVERIFY2(!told.contains(QStringLiteral("Wine")) && !told.contains(QStringLiteral("WINEPREFIX")), qPrintable(told));
#else
    // Off Windows, the message also names the prefix, the folder's host path in parentheses, and
    // WINEPREFIX.
    QVERIFY2(told.contains(QStringLiteral("Wine prefix: ") + m_prefix->prefixPath()), qPrintable(told));
    QVERIFY2(told.contains(QLatin1Char('(') + m_prefix->host(folder) + QLatin1Char(')')), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("WINEPREFIX")), qPrintable(told));
#endif
}

// Wine refuses a relative prefix; so does the window, before a drive is looked up through it.
void TestMainWindow::relativeWinePrefixIsRefused()
{
#ifdef Q_OS_WIN
    QSKIP("the Windows build reads no WINEPREFIX: its paths reach the disk without a drive map");
#endif
    // A definition file, so that a type would be listed if start-up went on.
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    // From C:\Start, "../.." is the prefix: found now, lost at the first change of folder.
    const QByteArray absolutePrefix = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", "../..");
    // Built by hand rather than through startProgram, so nothing is asserted about Timer1 before
    // the error is in.
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    // The start-up sequence raises the error and ends with it.
    QTRY_VERIFY(!m_errors.isEmpty());
    // Errors and state are copied and WINEPREFIX is restored before any check, so a failing check
    // cannot leave the relative prefix behind for later tests.
    const QStringList errors = m_errors;
    const bool started = m_form->Timer1->isActive() || m_form->RadioGroup1->count() > 0;
    qputenv("WINEPREFIX", absolutePrefix);

    QCOMPARE(errors,
             QStringList({"Invalid directory \"../..\" in WINEPREFIX: the Wine prefix must be an absolute path."}));
    // Start-up stopped: no timer is running, no type is listed, and no catalogue was written.
    QVERIFY(!started);
    QVERIFY(!QFile::exists(m_prefix->host(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt"))));
}

// A Defs folder that begins with "/" is that host folder, whatever drive is current: the type lists
// its MCUs at start, after a switch away and back, and from a catalogue made before.
void TestMainWindow::hostPathInSettingsNamesThatFolder()
{
    m_prefix->writeFile(QStringLiteral("C:\\Elsewhere\\Defs\\Q1.mlk"), definitionFile({QStringLiteral("ADC")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")) + QStringLiteral("\\B.mlk"),
                        definitionFile({QStringLiteral("SPI")}));
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")));
    // The value is the host folder's path, written as bytes in the file system's encoding.
    writeSettings("[PIC]\r\nmP=" + QFile::encodeName(m_prefix->host(QStringLiteral("C:\\Elsewhere\\Defs"))) + "\r\n");

    startProgram();
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"Q1"}));
    // Switching away and back loads mP again, this time from the catalogue the start made.
    chooseType(1);
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"B"}));
    chooseType(0);

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"Q1"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"ADC"}));
    // The host folder is current, spelled as its Windows path.
    QCOMPARE(platform::currentDirectory(), QStringLiteral("C:\\Elsewhere\\Defs"));
}

void TestMainWindow::relativeDefsFolderIsInTheWorkingFolder_data()
{
    QTest::addColumn<QByteArray>("value");
    // The three rows are three spellings of the same folder, StartDirectory\reldefs.
    QTest::newRow("name") << QByteArray("reldefs");
    QTest::newRow("current folder") << QByteArray(".\\reldefs");
    QTest::newRow("down and up") << QByteArray("sub\\..\\reldefs");
}

// A relative Defs folder is in the working folder, where the settings file is: at start, after a
// switch away and back, and after Setup ran the start-up again from another type's folder.
void TestMainWindow::relativeDefsFolderIsInTheWorkingFolder()
{
    QFETCH(QByteArray, value);
    const QString relDefs = StartDirectory + QStringLiteral("\\reldefs");
    m_prefix->writeFile(relDefs + QStringLiteral("\\R.mlk"), definitionFile({QStringLiteral("ADC")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")) + QStringLiteral("\\B.mlk"),
                        definitionFile({QStringLiteral("SPI")}));
    // Value=1 selects mB - PIC, which is listed second after mP - PIC.
    writeSettings("[PIC]\r\nmB=" + value + "\r\n[TypeSelection]\r\nValue=1\r\n");

    startProgram();
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"R"}));
    chooseType(0);
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"A"}));
    chooseType(1);
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"R"}));
    QCOMPARE(platform::currentDirectory(), relDefs);
    // After the switch to mP, the current folder is mP's Defs folder. Start-up then runs again
    // through Timer1, and the relative value must still resolve against the start folder, not the
    // current one.
    chooseType(0);
    writeSettings("[PIC]\r\nmB=" + value + "\r\n[TypeSelection]\r\nValue=1\r\n");
    m_form->Timer1->start();
    QTRY_VERIFY(!m_form->Timer1->isActive());

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"R"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"ADC"}));
    // The mB catalogue names R, read from reldefs.
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mB - PIC_mcus.txt")), QByteArray("R\r\n"));
}

void TestMainWindow::catalogueOfAnotherFolderIsRenewed_data()
{
    QTest::addColumn<QByteArray>("record"); // "none": no record file; <defs>: the Defs folder's host path
    QTest::addColumn<bool>("librariesThere");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("no record: made before records were kept") << QByteArray("none") << true << false;
    // The record is a byte-order mark, then the path and CRLF; the ANSI row has no mark.
    QTest::newRow("made from this folder") << QByteArray("\xEF\xBB\xBF<defs>\r\n") << true << false;
    QTest::newRow("made from this folder, ANSI record") << QByteArray("<defs>\r\n") << true << false;
    QTest::newRow("made from another folder") << QByteArray("\xEF\xBB\xBF/elsewhere/Defs\r\n") << true << true;
    // The host path with a different prefix in front of it does not match.
    QTest::newRow("made from this folder in another prefix") << QByteArray("/other-prefix<defs>\r\n") << true << true;
    // An empty record is what a renewal leaves until it finishes.
    QTest::newRow("a renewal that did not finish") << QByteArray() << true << true;
    QTest::newRow("a renewal that did not finish, no library list") << QByteArray() << false << true;
    QTest::newRow("no record nor library list: older files cut short") << QByteArray("none") << false << true;
    // The record must hold exactly one line; two matching lines still cause a renewal.
    QTest::newRow("folder and more") << QByteArray("<defs>\r\n<defs>\r\n") << true << true;
}

// Catalogue files are loaded only when they were made from the folder a renewal would read now.
void TestMainWindow::catalogueOfAnotherFolderIsRenewed()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, librariesThere);
    QFETCH(bool, renewed);
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    // Stale entries X1 and Zeta show whether the catalogue files were loaded or renewed.
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt"), "X1\r\n");
    if (librariesThere)
        m_prefix->writeFile(StartDirectory + QStringLiteral("\\mP - PIC_libs.txt"), "Zeta\r\n");
    // As the program writes it: the system's own spelling of the host path ("C:\..." on Windows).
    const QByteArray defsHost = QFile::encodeName(QDir::toNativeSeparators(m_prefix->host(defs)));
    // The "none" row writes no record file; otherwise each "<defs>" in the row becomes the host
    // path.
    if (record != "none")
        m_prefix->writeFile(StartDirectory + QStringLiteral("\\mP - PIC_defs.txt"), record.replace("<defs>", defsHost));

    startProgram();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->CheckListBox2->items(), renewed ? QStringList({"A"}) : QStringList({"X1"}));
    QCOMPARE(m_form->CheckListBox1->items(), renewed ? QStringList({"CAN"}) : QStringList({"Zeta"}));
    // A renewal rewrites the record as a byte-order mark, the host path and CRLF.
    if (renewed)
        QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_defs.txt")),
                 "\xEF\xBB\xBF" + defsHost + "\r\n");
}

// The issue's case: Setup pointed a type at another folder; the next start lists that folder's MCUs,
// and "Renew Lists" and every later selection keep to it.
void TestMainWindow::settingsPointingElsewhereRenewTheCatalogue()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    m_prefix->writeFile(defs + QStringLiteral("\\Both.mlk"), definitionFile({QStringLiteral("OLD")}));
    m_prefix->writeFile(QStringLiteral("C:\\New\\Defs\\Both.mlk"), definitionFile({QStringLiteral("NEW")}));
    // The first start catalogues the public folder, listing A and Both.
    startProgram();
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"A", "Both"}));

    // The whole settings file is replaced by one key that points mP at C:\New\Defs.
    writeSettings("[PIC]\r\nmP=C:\\New\\Defs\r\n");
    restartProgram();
    // Only the new folder's Both, with its NEW library, is listed, and the second restart keeps to
    // it.
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"Both"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"NEW"}));
    restartProgram();
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"Both"}));
    QVERIFY(m_errors.isEmpty());
}

// The record is emptied before the catalogue files are written and filled after both: a pair that a
// failure left half-written (a new MCU list beside the old library list) is renewed next time.
void TestMainWindow::renewalCutShortIsRenewedAtTheNextSwitch()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    startProgram();
    const QString libraries = StartDirectory + QStringLiteral("\\mP - PIC_libs.txt");
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({QStringLiteral("SPI")}));
    // A folder in the library catalogue's place: the MCU catalogue is written, the library one is not.
    QVERIFY(QFile::remove(m_prefix->host(libraries)));
    QVERIFY(QDir().mkpath(m_prefix->host(libraries)));

    // Renew Lists writes the MCU catalogue and then fails at the library one.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(m_errors.size(), 1);
    // The error names the libs path, and the MCU file already holds the renewed A and B.
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("Cannot create file \"") + libraries),
             qPrintable(m_errors.first()));
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt")), QByteArray("A\r\nB\r\n"));
    QVERIFY(QDir().rmdir(m_prefix->host(libraries)));
    // The folder is replaced by an old-looking libs file. Because the record was emptied, the
    // restart still renews and gives CAN and SPI.
    m_prefix->writeFile(libraries, "CAN\r\n");
    m_errors.clear();

    restartProgram();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"CAN", "SPI"}));
    QCOMPARE(m_prefix->readFile(libraries), QByteArray("CAN\r\nSPI\r\n"));
}

// A write killed half-way through a catalogue file left the new content short of its end (the NULs of
// the space claimed first) beside a backup of the old content; the start writes the old content back
// and removes what the program's own writes left, and nothing else.
void TestMainWindow::startRepairsWhatKilledWritesLeft()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    const QString mcus = StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt");
    // The size argument keeps the four NULs, which a plain literal would cut off at the first one.
    m_prefix->writeFile(mcus, QByteArray("A\r\nB\r\n\0\0\0\0", 10));
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\mP - PIC_libs.txt"), "CAN\r\n");
#ifdef Q_OS_WIN
    // The backup names its target by full path: the Windows path on Windows, and the host's
    // canonical path elsewhere.
    const QByteArray target = mcus.toUtf8();
#else
    const QByteArray target = QFile::encodeName(QFileInfo(m_prefix->host(mcus)).canonicalFilePath());
#endif
    // A backup of "X1\r\n" for the MCU catalogue, which the start must write back over the content
    // ending in NULs.
    m_prefix->writeFile(mcus + QStringLiteral(".k1LLed.chipsift-backup"), platform::backupBytes(target, "X1\r\n"));
    // Two more leftovers: a file with the backup suffix holding other bytes, and a ".chipsift-new"
    // file beside the libs catalogue. Neither survives the start, and the libs catalogue keeps
    // CAN.
    m_prefix->writeFile(mcus + QStringLiteral(".Unfin1.chipsift-backup"), "Chipsift back");
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\mP - PIC_libs.txt.n3wOne.chipsift-new"), "SPI\r\n");
    // Look-alike names that the start must leave alone.
    const QStringList usersOwn = {QStringLiteral("mP - PIC_mcus.txt.backup"),
                                  QStringLiteral("mP - PIC_mcus.txt.mine00.chipsift-backup"),
                                  QStringLiteral("Other.txt.n3wOne.chipsift-new")};
    for (const QString &name : usersOwn)
        m_prefix->writeFile(StartDirectory + u'\\' + name, "the user's\r\n");

    startProgram();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_prefix->readFile(mcus), QByteArray("X1\r\n"));
    // The repaired catalogue is loaded as it stands, without a record file, so the lists are X1
    // and CAN.
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"X1"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"CAN"}));
    QStringList expected = usersOwn
                           + QStringList({QStringLiteral("mP - PIC_libs.txt"), QStringLiteral("mP - PIC_mcus.txt")});
    expected.sort();
    // Afterwards the folder must hold exactly the user's three files and the two catalogues.
    QCOMPARE(QDir(m_prefix->host(StartDirectory)).entryList(QDir::Files, QDir::Name), expected);
}

// The selection is saved with its caption, so a compiler installed since does not move it.
void TestMainWindow::savedCaptionOutlastsANewCompiler()
{
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroC PRO for PIC")));
    startProgram();
    // Only mC - PIC is listed, at position 0.
    QVERIFY(settingsContent().endsWith("[TypeSelection]\r\nValue=0\r\nCaption=mC - PIC\r\n"));

    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")));
    // mB - PIC now comes first, but the saved caption is found at 1, so mC stays selected and
    // Value becomes 1.
    restartProgram();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(listedTypes(), QStringList({"mB - PIC", "mC - PIC"}));
    QCOMPARE(m_form->RadioGroup1->itemIndex(), 1);
    QCOMPARE(platform::currentDirectory(), publicDefsDir(QStringLiteral("mikroC PRO for PIC")));
    QVERIFY(settingsContent().endsWith("[TypeSelection]\r\nValue=1\r\nCaption=mC - PIC\r\n"));
}

void TestMainWindow::unwritableSettingsFileStopsStartUp()
{
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroC PRO for PIC")));
    // A folder at the settings file's path makes the file impossible to write.
    QVERIFY(QDir().mkpath(settingsHostPath()));

    startProgram();

    // The message names the settings file by its Windows path; nothing is listed, the timer has
    // stopped, and the cursor is back to normal.
    QCOMPARE(m_errors, QStringList({QStringLiteral("Unable to write to ") + settings::settingsFilePath()}));
    QCOMPARE(m_form->RadioGroup1->count(), 0);
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!platform::hourglassCursorShown());
}

void TestMainWindow::earlierWindowsListsProgramFilesTypes()
{
    // On Windows XP only the Program Files folders are searched, so the public mC folder is not
    // listed.
    platform::setWindowsVersion({5, 1});
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroC PRO for PIC")));
    m_prefix->makeDir(QStringLiteral("C:\\Program Files\\MikroElektronika\\mikroBasic PRO for dsPIC\\Defs"));

    startProgram();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(listedTypes(), QStringList({"mB - dsPIC"}));
    // Completion writes the Program Files defaults.
    QVERIFY(settingsContent().startsWith(
            "[PIC]\r\nmP=C:\\Program Files\\MikroElektronika\\mikroPascal PRO for PIC\\Defs\r\n"));
    QCOMPARE(platform::currentDirectory(),
             QStringLiteral("C:\\Program Files\\MikroElektronika\\mikroBasic PRO for dsPIC\\Defs"));
}

void TestMainWindow::missingConfiguredDirectoryScansStartDir()
{
    // mP is listed from its public folder, while its setting names a folder that does not exist.
    m_prefix->makeDir(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")));
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\Stray.mlk"), definitionFile({QStringLiteral("CAN")}));
    writeSettings("[PIC]\r\nmP=C:\\Nowhere\r\n");

    startProgram();

    QVERIFY(m_errors.isEmpty());
    // With the configured folder absent, the MCUs come from the start folder, which stays current,
    // and its catalogue lists Stray.
    QCOMPARE(platform::currentDirectory(), StartDirectory);
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"Stray"}));
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt")), QByteArray("Stray\r\n"));
}

void TestMainWindow::switchLoadsCatalogueOrRenewsAndStoresSelection()
{
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")) + QStringLiteral("\\B.mlk"),
                        definitionFile({QStringLiteral("SPI")}));
    // A catalogue for the second type already exists: it is loaded as it stands.
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\mB - PIC_mcus.txt"), "X1\r\n\r\nX1\r\n");
    m_prefix->writeFile(StartDirectory + QStringLiteral("\\mB - PIC_libs.txt"), "Zeta\r\nAlpha\r\n");
    startProgram();
    // Text that the switch must clear.
    m_form->Memo1->setPlainText(QStringLiteral("old result"));

    chooseType(1);

    QVERIFY(m_errors.isEmpty());
    // The hand-made catalogue is loaded as it stands: the empty line and the duplicate are kept,
    // and the libraries stay unsorted.
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"X1", "", "X1"}));
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"Zeta", "Alpha"}));
    QCOMPARE(m_form->Memo1->toPlainText(), QString());
    QCOMPARE(platform::currentDirectory(), publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")));
    QVERIFY(settingsContent().contains("[TypeSelection]\r\nValue=1\r\n"));
    // The empty line counts as one of the three MCUs.
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(0/3)"));

    chooseType(0);

    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"A"}));
    // Switching back loads mP's catalogue from the first start and stores 0.
    QVERIFY(settingsContent().contains("[TypeSelection]\r\nValue=0\r\n"));
}

// The counter counts the field's lines, so a switch that empties the field empties it too.
void TestMainWindow::switchEmptiesTheResultCounterWithTheField()
{
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")) + QStringLiteral("\\B.mlk"),
                        definitionFile({QStringLiteral("SPI")}));
    startProgram();
    // Select all MCUs, then Process, gives one match out of one ticked MCU.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Label5->text(), QStringLiteral("(1/1)"));

    chooseType(1);

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->Memo1->toPlainText(), QString());
    // The switch empties both the result field and its counter.
    QCOMPARE(m_form->Label5->text(), QString());
}

void TestMainWindow::clickingSelectedTypeAgainDoesNothing()
{
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    startProgram();
    m_form->Memo1->setPlainText(QStringLiteral("kept"));
    // The settings file is removed and the folder reset, so any store or change of folder would
    // show.
    QFile::remove(settingsHostPath());
    platform::setCurrentDirectory(StartDirectory);

    chooseType(0);

    // Nothing changes: the result stays, no settings file appears, and the folder stays the same.
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("kept"));
    QVERIFY(!QFile::exists(settingsHostPath()));
    QCOMPARE(platform::currentDirectory(), StartDirectory);
}

void TestMainWindow::renewalFailingAtBrokenFileKeepsFilesAndRestoresControls()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    startProgram();
    const QByteArray mcuCatalogue = m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt"));
    QCOMPARE(mcuCatalogue, QByteArray("A\r\n"));
    // B has none of the markers a definition file needs, and it sorts before C.
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), "no markers\r\nat all\r\n");
    m_prefix->writeFile(defs + QStringLiteral("\\C.mlk"), definitionFile({QStringLiteral("SPI")}));

    QTest::mouseClick(m_form->Button1, Qt::LeftButton);

    // The renewal stops at B: the MCU list shows A and B but not C, the library list stays empty,
    // and the catalogue on disk is untouched.
    QCOMPARE(m_errors, QStringList({"List index out of bounds (3)"}));
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"A", "B"}));
    QCOMPARE(m_form->CheckListBox1->count(), 0);
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt")), mcuCatalogue);
    // Renew Lists is visible again, the list redraws, and the hourglass is gone.
    QVERIFY(!m_form->Button1->isHidden());
    QVERIFY(m_form->CheckListBox2->updatesEnabled());
    QVERIFY(!platform::hourglassCursorShown());
}

void TestMainWindow::renewalOfAFolderThatCannotBeListedKeepsTheFiles_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason"); // empty: no error
    // ERROR_PATH_NOT_FOUND's text, as Windows' search gives it for a folder that is not there.
    const QString pathNotFound = platform::windowsReason(3);
    QTest::newRow("renamed") << QStringLiteral("rename") << pathNotFound;
    QTest::newRow("replaced by a file") << QStringLiteral("file") << pathNotFound;
    QTest::newRow("not readable") << QStringLiteral("unreadable") << QStringLiteral("Access is denied.");
    // An existing folder with no definition file left gives no error and empty catalogues.
    QTest::newRow("no definition file left") << QStringLiteral("empty") << QString();
}

// "Renew Lists" over a Defs folder that cannot be listed any more is an error naming the folder and
// the reason, and the catalogue files stay as they were; an existing folder without definition files
// still gives empty lists.
void TestMainWindow::renewalOfAFolderThatCannotBeListedKeepsTheFiles()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    const QString host = m_prefix->host(defs);
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({QStringLiteral("CAN")}));
    startProgram();
    const QString mcuCatalogue = StartDirectory + QStringLiteral("\\mP - PIC_mcus.txt");
    const QString libraryCatalogue = StartDirectory + QStringLiteral("\\mP - PIC_libs.txt");
    QCOMPARE(m_prefix->readFile(mcuCatalogue), QByteArray("A\r\n"));

#ifdef Q_OS_WIN
    if (change != QLatin1String("empty"))
        QSKIP("Windows keeps the current directory from being moved, and its access from being taken away by "
              "permission bits");
#else
    std::optional<PermissionBitsHonoured> honoured;
    // The guard gives the folder its access back on every way out, QSKIP and failed checks
    // included, so the prefix can be removed.
    const auto accessBack = qScopeGuard([&host] { ::chmod(QFile::encodeName(host).constData(), 0755); });
    if (change == QLatin1String("unreadable")) {
        // The test is skipped when holds() reports false, since chmod 0 would then not take the
        // access away.
        honoured.emplace();
        if (!honoured->holds())
            QSKIP("the capabilities that pass permission bits by could not be set aside");
        QCOMPARE(::chmod(QFile::encodeName(host).constData(), 0), 0);
    }
#endif
    // Renaming moves the folder away, and the "file" row then puts an empty file in its place.
    if (change == QLatin1String("rename") || change == QLatin1String("file"))
        QVERIFY(QDir().rename(host, host + QStringLiteral(" old")));
    if (change == QLatin1String("file"))
        m_prefix->writeFile(defs, "");
    if (change == QLatin1String("empty"))
        QVERIFY(QFile::remove(host + QStringLiteral("/A.mlk")));

    QTest::mouseClick(m_form->Button1, Qt::LeftButton);

    // An empty reason means the folder could be listed: no error, and both catalogue files exist
    // and are empty.
    if (reason.isEmpty()) {
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(m_form->CheckListBox2->count(), 0);
        QVERIFY(QFile::exists(m_prefix->host(mcuCatalogue)) && QFile::exists(m_prefix->host(libraryCatalogue)));
        QCOMPARE(m_prefix->readFile(mcuCatalogue), QByteArray());
        QCOMPARE(m_prefix->readFile(libraryCatalogue), QByteArray());
    } else {
        // Otherwise one error names the folder by its Windows path and gives the reason, and both
        // catalogue files keep their content.
        QCOMPARE(m_errors, QStringList({QStringLiteral("Cannot list the folder \"%1\". %2").arg(defs, reason)}));
        QCOMPARE(m_prefix->readFile(mcuCatalogue), QByteArray("A\r\n"));
        QCOMPARE(m_prefix->readFile(libraryCatalogue), QByteArray("CAN\r\n"));
    }
}

void TestMainWindow::userTicksRefreshTheirCounters()
{
    // No start-up runs here: the lists are filled directly, with no settings or Defs folders
    // involved.
    m_form = std::make_unique<app::TForm1>();
    m_form->CheckListBox2->setItems({"P18F452", "P16F877"});
    m_form->CheckListBox1->setItems({"ADC", "CAN", "UART"});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const auto clickTick = [](QListWidget *list, int row) {
        const QRect item = list->visualItemRect(list->item(row));
        // The click lands 8 px in from the item's left edge, which toggles the item's tick.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.left() + 8, item.center().y()));
    };

    clickTick(m_form->CheckListBox2, 1);
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(1/2)"));
    // CheckedMcuCount follows the counter.
    QCOMPARE(m_form->CheckedMcuCount, 1);
    clickTick(m_form->CheckListBox1, 2);
    QCOMPARE(m_form->Label6->text(), QStringLiteral("(1/3)"));
    m_form->CheckListBox1->setCurrentRow(2);
    m_form->CheckListBox1->setFocus();
    // Space on the current, ticked row unticks it, and the counter follows.
    QTest::keyClick(m_form->CheckListBox1, Qt::Key_Space);
    QCOMPARE(m_form->Label6->text(), QStringLiteral("(0/3)"));
}

void TestMainWindow::processListsMatchesOverLastCountedTicks()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "UART", "I2C"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"can", "I2C"}));
    m_prefix->writeFile(defs + QStringLiteral("\\C.mlk"), definitionFile({"UART"}));
    startProgram();

    // Select all MCUs, then two library ticks set directly, without a count.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    m_form->CheckListBox1->setChecked(m_form->CheckListBox1->items().indexOf("I2C"), true);
    m_form->CheckListBox1->setChecked(m_form->CheckListBox1->items().indexOf("CAN"), true);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);

    // A has CAN and I2C, and B has "can" and I2C, with case ignored; C has neither. The counter
    // shows matches over ticked MCUs.
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("A\nB\n"));
    QCOMPARE(m_form->Label5->text(), QStringLiteral("(2/3)"));

    // Ticks set without a count since: the denominator is still the last counted number.
    QTest::mouseClick(m_form->Button4, Qt::LeftButton);
    // Clear all counts 0, and this tick is set without a count, so Process finds A over a
    // denominator of 0.
    m_form->CheckListBox2->setChecked(0, true);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("A\n"));
    QCOMPARE(m_form->Label5->text(), QStringLiteral("(1/0)"));
    QVERIFY(!m_form->Button2->isHidden());
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::prefixCommandsTickByName_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("ticksAfter"); // one letter per MCU: x ticked, - not

    // MCUs: P18F452 P18F4550 PIC18F452 dsPIC30F2010 Épic; before: all unticked, or all ticked to remove.
    QTest::newRow("lower case") << "p18f" << false << "xx---";
    QTest::newRow("upper case") << "P18F" << false << "xx---";
    QTest::newRow("blanks around") << " \tP18F45  " << false << "xx---";
    QTest::newRow("whole name") << "p18f4550" << false << "-x---";
    QTest::newRow("longer than name") << "p18f4550x" << false << "-----";
    // Empty and blank-only texts tick nothing.
    QTest::newRow("empty") << "" << false << "-----";
    QTest::newRow("blanks only") << "   " << false << "-----";
    // Case is not ignored for this accented letter: "É" ticks nothing, while "é" ticks "épic".
    QTest::newRow("accented capital") << QStringLiteral("\u00C9") << false << "-----";
    QTest::newRow("accented small") << QStringLiteral("\u00E9") << false << "----x";
    // Removing from an all-ticked list, "pic" unticks only PIC18F452; dsPIC30F2010 and "épic" do
    // not start with it.
    QTest::newRow("remove") << "pic" << true << "xx-xx";
    // An empty text removes nothing.
    QTest::newRow("remove empty") << "" << true << "xxxxx";
}

void TestMainWindow::prefixCommandsTickByName()
{
    QFETCH(QString, prefix);
    QFETCH(bool, remove);
    QFETCH(QString, ticksAfter);
    m_form = std::make_unique<app::TForm1>();
    m_form->CheckListBox2->setItems({"P18F452", "P18F4550", "PIC18F452", "dsPIC30F2010", QStringLiteral("\u00E9pic")});
    // For the remove rows every MCU is ticked first.
    if (remove)
        m_form->Button3Click();

    QLineEdit *field = remove ? m_form->Edit2 : m_form->Edit1;
    field->setText(prefix);
    QTest::mouseClick(remove ? m_form->Button9 : m_form->Button7, Qt::LeftButton);

    QString ticks;
    for (int row = 0; row < m_form->CheckListBox2->count(); ++row)
        ticks += m_form->CheckListBox2->isChecked(row) ? QLatin1Char('x') : QLatin1Char('-');
    QCOMPARE(ticks, ticksAfter);
    // The MCU counter shows the ticks left out of the five MCUs.
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(%1/5)").arg(ticksAfter.count(QLatin1Char('x'))));
}

void TestMainWindow::enterInPrefixFieldRunsItsCommand()
{
    m_form = std::make_unique<app::TForm1>();
    m_form->CheckListBox2->setItems({"P18F452", "PIC18F452"});
    m_form->Edit1->setText(QStringLiteral("pic"));
    // Return in the add field runs its command, and "pic" ticks PIC18F452 only.
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QVERIFY(m_form->CheckListBox2->isChecked(1));
    QVERIFY(!m_form->CheckListBox2->isChecked(0));

    m_form->Edit2->setText(QStringLiteral("PIC"));
    // Keypad Enter in the remove field runs its command, and the counter follows.
    QTest::keyClick(m_form->Edit2, Qt::Key_Enter);
    QVERIFY(!m_form->CheckListBox2->isChecked(1));
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(0/2)"));
}

void TestMainWindow::altLetterTypesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Qt::Key>("key");

    // No button of the main window has a mnemonic (the Setup menu's Alt+S is tried with its editor).
    for (const char *field : {"Edit1", "Edit2", "Memo1"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Alt+P").arg(QLatin1String(field)))) << field << Qt::Key_P;
        QTest::newRow(qPrintable(QStringLiteral("%1, Alt+A").arg(QLatin1String(field)))) << field << Qt::Key_A;
    }
}

void TestMainWindow::altLetterTypesNothing()
{
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    m_form = std::make_unique<app::TForm1>();
    // Each field's text is selected, so any letter typed into it would replace the text and show.
    m_form->Edit1->setText(QStringLiteral("p18"));
    m_form->Edit1->selectAll();
    m_form->Edit2->setText(QStringLiteral("pic"));
    m_form->Edit2->selectAll();
    m_form->Memo1->setPlainText(QStringLiteral("P18F452\n"));
    m_form->Memo1->selectAll();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QWidget *target = field == QLatin1String("Edit1")   ? static_cast<QWidget *>(m_form->Edit1)
                      : field == QLatin1String("Edit2") ? static_cast<QWidget *>(m_form->Edit2)
                                                        : static_cast<QWidget *>(m_form->Memo1);
    target->setFocus();

    // No field may change under Alt plus a letter.
    QTest::keyClick(target, key, Qt::AltModifier);

    QCOMPARE(m_form->Edit1->text(), QStringLiteral("p18"));
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("pic"));
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("P18F452\n"));
}

void TestMainWindow::tabLeavesTheResultField_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focusAfter");

    // The result field is fourth in the tab order, between "Process" and the MCU list's "Select all".
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << "Button3";
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Button2";
}

void TestMainWindow::tabLeavesTheResultField()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focusAfter);
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->Memo1->setPlainText(QStringLiteral("P18F452\n"));
    m_form->Memo1->setFocus();

    // Tab moves the focus on without inserting a tab into the result field.
    QTest::keyClick(m_form->Memo1, Qt::Key_Tab, modifiers);

    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("P18F452\n"));
    QCOMPARE(QApplication::focusWidget(), focusAfter == QLatin1String("Button3") ? m_form->Button3 : m_form->Button2);
}

void TestMainWindow::copyPutsResultLinesWithWindowsBreaks()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\P18F452.mlk"), definitionFile({"ADC"}));
    m_prefix->writeFile(defs + QStringLiteral("\\P18F4550.mlk"), definitionFile({"ADC", "USB"}));
    startProgram();
    // With every MCU ticked and no library ticked, Process lists both MCUs.
    m_form->Button3Click();
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);

    QTest::mouseClick(m_form->Button8, Qt::LeftButton);

    // The clipboard gets CRLF breaks, and the whole result field is left selected.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("P18F452\r\nP18F4550\r\n"));
    QCOMPARE(m_form->Memo1->textCursor().selectedText().size(), m_form->Memo1->toPlainText().size());
}

void TestMainWindow::counterAndCopyTakeTheTextAsTheFieldHoldsIt_data()
{
    QTest::addColumn<QStringList>("mcus"); // each has a definition file; all are ticked
    QTest::addColumn<QString>("typed");    // then typed at the end of the result field
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("clipboard");

    // A U+2028 line separator inside a name: the counter still sees two lines, and the clipboard
    // keeps the separator.
    QTest::newRow("line separator in a name") << QStringList{QStringLiteral("P18\u2028F452"), "P16F877"} << ""
                                              << "(2/2)" << QStringLiteral("P16F877\r\nP18\u2028F452\r\n");
    QTest::newRow("no-break space in a name") << QStringList{QStringLiteral("P18F\u00A0452")} << ""
                                              << "(1/1)" << QStringLiteral("P18F\u00A0452\r\n");
    // Text typed after the last break is copied with no break added.
    QTest::newRow("typed no-break space")
            << QStringList{"P18F452"} << QStringLiteral("x\u00A0y") << "(1/1)" << QStringLiteral("P18F452\r\nx\u00A0y");
}

void TestMainWindow::counterAndCopyTakeTheTextAsTheFieldHoldsIt()
{
    QFETCH(QStringList, mcus);
    QFETCH(QString, typed);
    QFETCH(QString, counter);
    QFETCH(QString, clipboard);
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    for (const QString &mcu : mcus)
        m_prefix->writeFile(defs + QLatin1Char('\\') + mcu + QStringLiteral(".mlk"), definitionFile({"ADC"}));
    startProgram();
    QCOMPARE(m_form->CheckListBox2->count(), mcus.size());
    m_form->Button3Click();
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    // The counter is checked before anything is typed.
    QCOMPARE(m_form->Label5->text(), counter);
    m_form->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_form->Memo1, typed);

    QTest::mouseClick(m_form->Button8, Qt::LeftButton);

    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::viewerShowsOrdinalOrderAndSurvivesErrors()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"adc", "CAN", "C_Type", "CAN"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"SPI"}));
    startProgram();
    m_form->CheckListBox2->setChecked(0, true);

    // A click to the right of item 1's centre, then a right-click below the last item, which opens
    // no viewer.
    QTest::mouseClick(m_form->CheckListBox2->viewport(), Qt::LeftButton, {},
                      m_form->CheckListBox2->visualItemRect(m_form->CheckListBox2->item(1)).center() + QPoint(40, 0));
    const QPoint belowLastItem(20, m_form->CheckListBox2->visualItemRect(m_form->CheckListBox2->item(1)).bottom() + 30);
    QTest::mouseClick(m_form->CheckListBox2->viewport(), Qt::RightButton, {}, belowLastItem);
    QVERIFY(!dialogs::Form2->isVisible());
    // The right-click opens the viewer for A without changing its tick and makes row 0 current.
    rightClickMcu(0);

    QVERIFY(dialogs::Form2->isVisible());
    QCOMPARE(dialogs::Form2->windowTitle(), QStringLiteral("Libraries of A"));
    // Libraries are shown in ordinal order with duplicates kept: capitals before small letters,
    // and "C_Type" after "CAN".
    QCOMPARE(dialogs::Form2->Memo1->toPlainText(), QStringLiteral("CAN\nCAN\nC_Type\nadc"));
    QVERIFY(m_form->CheckListBox2->isChecked(0));
    QCOMPARE(m_form->CheckListBox2->currentRow(), 0);

    // With B emptied, the right-click reports the reader's error and makes row 1 current, while
    // the viewer keeps A's title and text.
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), "");
    rightClickMcu(1);

    QCOMPARE(m_errors, QStringList({"List index out of bounds (1)"}));
    QCOMPARE(m_form->CheckListBox2->currentRow(), 1);
    QCOMPARE(dialogs::Form2->windowTitle(), QStringLiteral("Libraries of A"));
    QCOMPARE(dialogs::Form2->Memo1->toPlainText(), QStringLiteral("CAN\nCAN\nC_Type\nadc"));
}

// A right-click leaves the keyboard with the list, so the window's keys (Ctrl+N among them) go on
// working; the viewer belongs to the main window, and Escape closes it.
void TestMainWindow::rightClickLeavesTheKeyboardWithTheList()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"CAN"}));
    startProgram();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->CheckListBox2->setFocus();

    rightClickMcu(0);
    QVERIFY(QTest::qWaitForWindowExposed(dialogs::Form2));
    // Pending events are handled so activation settles before focus is checked.
    QCoreApplication::processEvents();

    // The viewer belongs to the main window, yet the main window stays active with the list
    // focused.
    QCOMPARE(dialogs::Form2->windowHandle()->transientParent(), m_form->windowHandle());
    QCOMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), m_form->CheckListBox2);
    // Ctrl+N from the list opens the near-miss window.
    QTest::keyClick(m_form->CheckListBox2, Qt::Key_N, Qt::ControlModifier);
    auto *nearMisses = m_form->findChild<dialogs::TNearMissForm *>();
    QVERIFY(nearMisses && nearMisses->isVisible());
    nearMisses->close();

    // Reached by keys: the context key takes the keyboard there, and Escape closes it.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Unlike the right-click, the context key makes the viewer active with its text field focused,
    // and Escape closes it.
    QTest::keyClick(m_form->CheckListBox2, Qt::Key_Menu);
    QTRY_COMPARE(QApplication::activeWindow(), dialogs::Form2);
    QCOMPARE(QApplication::focusWidget(), dialogs::Form2->Memo1);
    QTest::keyClick(dialogs::Form2->Memo1, Qt::Key_Escape);
    QVERIFY(!dialogs::Form2->isVisible());
}

void TestMainWindow::altTOpensTheToolsMenu()
{
    startProgram();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->CheckListBox2->setFocus();
    // The Tools menu is found as the parent of FindMcu1.
    auto *tools = qobject_cast<QMenu *>(m_form->FindMcu1->parent());
    QVERIFY(tools);

    // Alt+T from the list opens the menu, and Escape closes it.
    QTest::keyClick(m_form->CheckListBox2, Qt::Key_T, Qt::AltModifier);

    QTRY_VERIFY(tools->isVisible());
    QTest::keyClick(tools, Qt::Key_Escape);
    QTRY_VERIFY(!tools->isVisible());
}

void TestMainWindow::viewerFrameIsCentredOnTheMainWindowAndKeptOnTheDesktop_data()
{
    QTest::addColumn<QPoint>("mainWindowAt");

    QTest::newRow("on the screen") << QPoint(100, 150);
    // These rows move the main window partly off the screen, above it or to its left.
    QTest::newRow("dragged partly above the screen") << QPoint(100, -400);
    QTest::newRow("dragged partly left of the screen") << QPoint(-700, 150);
}

void TestMainWindow::viewerFrameIsCentredOnTheMainWindowAndKeptOnTheDesktop()
{
    QFETCH(QPoint, mainWindowAt);
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({"CAN"}));
    startProgram();
    m_form->move(mainWindowAt);
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    rightClickMcu(0);

    QVERIFY(dialogs::Form2->isVisible());
    const QRect frame = dialogs::Form2->frameGeometry();
    QVERIFY(frame.height() > dialogs::Form2->height()); // the frame counts, not only the client area
    const QPoint mainCentre = m_form->frameGeometry().center();
    const QPoint desktop = m_form->screen()->virtualGeometry().topLeft();
    // The viewer's frame is centred on the main window's frame and then moved to the virtual
    // desktop's top-left edge wherever it would start beyond it. Example: centre x 500 and frame
    // width 301 give left 350; a result left of the desktop is raised to its left edge.
    QCOMPARE(frame.left(), std::max(desktop.x(), mainCentre.x() - (frame.width() - 1) / 2));
    QCOMPARE(frame.top(), std::max(desktop.y(), mainCentre.y() - (frame.height() - 1) / 2));
}

// Qt's offscreen screen (800 x 600) is smaller than the window: its frame starts at the screen's edge
// where it is too large and lies inside the screen where it fits.
void TestMainWindow::frameStartsOnTheAvailableScreen()
{
    startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    const QRect frame = m_form->frameGeometry();
    const QRect area = m_form->screen()->availableGeometry();
    QVERIFY(frame.height() > m_form->height()); // the frame counts, not only the client area
    // A frame longer than the area must start at the area's edge, and a shorter one must lie
    // wholly inside it. Example: a frame 620 high on an area 600 high must start at the area's
    // top.
    const auto onArea = [](int start, int length, int areaStart, int areaLength) {
        return length > areaLength ? start == areaStart
                                   : start >= areaStart && start + length <= areaStart + areaLength;
    };
    QVERIFY2(onArea(frame.left(), frame.width(), area.left(), area.width()), qPrintable(QString::number(frame.left())));
    QVERIFY2(onArea(frame.top(), frame.height(), area.top(), area.height()), qPrintable(QString::number(frame.top())));
}

// On a screen smaller than the designed window (Qt's offscreen screen, 800 x 600), the window fits
// the screen, may be resized up to its designed size, and scrolls every control into view.
void TestMainWindow::everyControlIsReachedOnAScreenSmallerThanTheWindow()
{
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({"CAN"}));
    startProgram();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QRect area = m_form->screen()->availableGeometry();
    // The designed client size sits below the menu bar, and the next check confirms it exceeds the
    // screen in at least one direction.
    const QSize designed(815, m_form->menuBar()->height() + 559);
    QVERIFY(designed.width() > area.width() || designed.height() > area.height());

    // Waits until the frame lies within the available area.
    QTRY_VERIFY(area.contains(m_form->frameGeometry()));
    QCOMPARE(m_form->maximumSize(), designed);
    // The window may be resized, up to its designed size.
    QVERIFY(m_form->minimumSize() != m_form->maximumSize());
    auto *client = qobject_cast<QScrollArea *>(m_form->centralWidget());
    QVERIFY(client);
    QWidget *const controls[] = {m_form->Memo1,   m_form->Button8, m_form->Edit1, m_form->Edit2,
                                 m_form->Button1, m_form->Button2, m_form->Label5};
    for (QWidget *control : controls) {
        QVERIFY(control->isVisible());
        const QRect inClient(control->mapTo(client->widget(), QPoint()), control->size());
        // A margin of half the control's size plus one scrolls the whole control into view, not
        // only its centre.
        client->ensureVisible(inClient.center().x(), inClient.center().y(), inClient.width() / 2 + 1,
                              inClient.height() / 2 + 1);
        const QRect shown(control->mapTo(client->viewport(), QPoint()), control->size());
        // The control must then lie wholly within the viewport.
        QVERIFY2(client->viewport()->rect().contains(shown), control->metaObject()->className());
    }
}

// Each caption is drawn whole at its button's designed size, whatever margins the look keeps.
void TestMainWindow::everyCaptionFitsItsButton()
{
    startProgram();
    const QList<QPushButton *> buttons = m_form->findChildren<QPushButton *>();
    // There are nine buttons, and each must be a platform::PushButton.
    QCOMPARE(buttons.size(), 9);
    for (const QPushButton *button : buttons) {
        const auto *fitting = qobject_cast<const platform::PushButton *>(button);
        QVERIFY2(fitting, qPrintable(button->text()));
        // The width the caption needs in the button's caption font, with "&" handled as a mnemonic
        // marker.
        const int needed = QFontMetrics(fitting->captionFont()).size(Qt::TextShowMnemonic, button->text()).width();
        QVERIFY2(fitting->captionRect().width() >= needed,
                 qPrintable(QStringLiteral("%1: %2 px for a caption of %3 px, the button %4 px wide")
                                    .arg(button->text())
                                    .arg(fitting->captionRect().width())
                                    .arg(needed)
                                    .arg(button->width())));
    }
}

void TestMainWindow::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<int>("button"); // n of ButtonN
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int keypad = Qt::KeypadModifier;
    // Return and keypad Enter alternate down the rows.
    QTest::newRow("Renew Lists, Enter") << 1 << int(Qt::Key_Return) << 0;
    QTest::newRow("Process, keypad Enter") << 2 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Select all MCUs, Enter") << 3 << int(Qt::Key_Return) << 0;
    QTest::newRow("Clear all MCUs, keypad Enter") << 4 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Select all libraries, Enter") << 5 << int(Qt::Key_Return) << 0;
    QTest::newRow("Clear all libraries, keypad Enter") << 6 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Add names, Enter") << 7 << int(Qt::Key_Return) << 0;
    QTest::newRow("Copy to Clipboard, keypad Enter") << 8 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Remove names, Enter") << 9 << int(Qt::Key_Return) << 0;
}

void TestMainWindow::enterClicksTheFocusedButton()
{
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({"CAN"}));
    startProgram();
    QPushButton *const buttons[] = {m_form->Button1, m_form->Button2, m_form->Button3, m_form->Button4, m_form->Button5,
                                    m_form->Button6, m_form->Button7, m_form->Button8, m_form->Button9};
    QPushButton *target = buttons[button - 1];
    QVERIFY(target->isVisible());
    // The spy counts clicked signals, and Enter must give exactly one.
    QSignalSpy clicks(target, &QPushButton::clicked);
    target->setFocus();

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(clicks.size(), 1);
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::keyOpensTheMenuBarWithSetupHighlighted_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("F10") << int(Qt::Key_F10);
    QTest::newRow("Alt alone") << int(Qt::Key_Alt);
}

void TestMainWindow::keyOpensTheMenuBarWithSetupHighlighted()
{
    QFETCH(int, key);
    startProgram();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The widget focused at start, which must get the focus back after Escape.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);

    QTest::keyClick(focused, Qt::Key(key));

    QMenuBar *menuBar = m_form->menuBar();
    // F10 or Alt alone highlights Setup1 and gives the menu bar the focus.
    QCOMPARE(menuBar->activeAction(), m_form->Setup1);
    QVERIFY(menuBar->hasFocus());
    QTest::keyClick(menuBar, Qt::Key_Escape);
    // Escape leaves the menu bar with nothing highlighted and hands the focus back.
    QVERIFY(!menuBar->activeAction());
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestMainWindow::contextKeyShowsTheCurrentMcusLibraries_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Menu key") << int(Qt::Key_Menu) << 0;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestMainWindow::contextKeyShowsTheCurrentMcusLibraries()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"CAN"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"SPI", "ADC"}));
    startProgram();
    m_form->CheckListBox2->setFocus();
    // Down makes row 1, B, current without ticking it.
    QTest::keyClick(m_form->CheckListBox2, Qt::Key_Down);
    QCOMPARE(m_form->CheckListBox2->currentRow(), 1);

    QTest::keyClick(m_form->CheckListBox2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QVERIFY(dialogs::Form2->isVisible());
    QCOMPARE(dialogs::Form2->windowTitle(), QStringLiteral("Libraries of B"));
    // The viewer shows B's libraries in ordinal order, and the row stays unticked.
    QCOMPARE(dialogs::Form2->Memo1->toPlainText(), QStringLiteral("ADC\nSPI"));
    QVERIFY(!m_form->CheckListBox2->isChecked(1));
}

void TestMainWindow::firstSpaceTicksTheListsFirstItem_data()
{
    QTest::addColumn<int>("tabs"); // from the focus at start
    QTest::addColumn<bool>("mcuList");

    QTest::newRow("library list, focused at start") << 0 << false;
    QTest::newRow("MCU list, next in the tab order") << 1 << true;
}

void TestMainWindow::firstSpaceTicksTheListsFirstItem()
{
    QFETCH(int, tabs);
    QFETCH(bool, mcuList);
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "SPI"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"ADC"}));
    startProgram();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Tabbing from the start focus reaches the chosen list.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    platform::CheckListBox *list = mcuList ? m_form->CheckListBox2 : m_form->CheckListBox1;
    QCOMPARE(QApplication::focusWidget(), list);

    // The first Space ticks row 0 and only that row, and the list's counter follows.
    QTest::keyClick(list, Qt::Key_Space);

    QVERIFY(list->isChecked(0));
    QCOMPARE(list->checkedCount(), 1);
    QCOMPARE(mcuList ? m_form->Label4->text() : m_form->Label6->text(), QStringLiteral("(1/%1)").arg(list->count()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// The filter and the view of the ticked items hide items from the eye only: the controls keep their
// places, and the counters, Select all, Clear all, the prefix commands and Process reach every item.
void TestMainWindow::narrowedListsLeaveEveryCommandAsItWas()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "UART"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"CAN"}));
    m_prefix->writeFile(defs + QStringLiteral("\\C.mlk"), definitionFile({"UART"}));
    startProgram();
    // The client size before narrowing, to show that the filter and the view do not resize the
    // window.
    const QSize clientBefore = m_form->centralWidget()->size();

    // The MCU filter opens, and typing "a" hides B.
    m_form->FindMcu1->trigger();
    QVERIFY(m_form->CheckListBox2->isFilterOpen());
    QTest::keyClicks(m_form->CheckListBox2->filterField(), "a");
    QVERIFY(m_form->CheckListBox2->isRowHidden(1));
    // Showing only ticked libraries while none is ticked gives row 0 no height.
    m_form->OnlyTickedLibraries1->trigger();
    QVERIFY(m_form->CheckListBox1->onlyChecked());
    QCOMPARE(m_form->CheckListBox1->visualItemRect(m_form->CheckListBox1->item(0)).height(), 0);

    // Select all reaches hidden rows too, so all three MCUs are ticked.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(3/3)"));
    QCOMPARE(m_form->CheckListBox2->checkedItems(), QStringList({"A", "B", "C"}));
    // Remove names with "c" reaches C whatever the filter shows.
    m_form->Edit2->setText(QStringLiteral("c"));
    QTest::mouseClick(m_form->Button9, Qt::LeftButton);
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(2/3)"));

    // Select all libraries ticks both, and a ticked row is shown again.
    QTest::mouseClick(m_form->Button5, Qt::LeftButton);
    QCOMPARE(m_form->Label6->text(), QStringLiteral("(2/2)"));
    QVERIFY(!m_form->CheckListBox1->isRowHidden(0));
    // Unticking UART and refreshing the counter hides its row. Process over A and B with CAN
    // ticked then gives A and B.
    m_form->CheckListBox1->setChecked(1, false);
    m_form->UpdateLibraryCounter();
    QVERIFY(m_form->CheckListBox1->isRowHidden(1));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("A\nB\n"));
    QCOMPARE(m_form->Label5->text(), QStringLiteral("(2/2)"));

    // The lists keep their designed geometry, and the client area keeps its size.
    QCOMPARE(m_form->CheckListBox2->geometry(), QRect(8, 35, 244, 422));
    QCOMPARE(m_form->CheckListBox1->geometry(), QRect(264, 35, 209, 422));
    QCOMPARE(m_form->centralWidget()->size(), clientBefore);
    QVERIFY(m_errors.isEmpty());

    // Escape in the filter field closes the filter and shows B again, and switching the view off
    // shows UART again.
    QTest::keyClick(m_form->CheckListBox2->filterField(), Qt::Key_Escape);
    QVERIFY(!m_form->CheckListBox2->isRowHidden(1));
    m_form->OnlyTickedLibraries1->trigger();
    QVERIFY(!m_form->CheckListBox1->isRowHidden(1));
}

// The list's text is the same with libraries ticked or not; the ticked ones the MCU has are set in
// bold and those it lacks are named below the list, which has the whole window while none is ticked.
void TestMainWindow::viewerMarksTheTickedLibraries()
{
    const QString defs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
    m_prefix->writeFile(defs + QStringLiteral("\\A.mlk"), definitionFile({"adc", "CAN", "C_Type", "CAN"}));
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), definitionFile({"SPI"}));
    startProgram();
    // The library list's order differs from the viewer's ordinal order. Rows 2 and 3, CAN and SPI,
    // are ticked.
    QCOMPARE(m_form->CheckListBox1->items(), QStringList({"adc", "C_Type", "CAN", "SPI"}));
    m_form->CheckListBox1->setChecked(2, true);
    m_form->CheckListBox1->setChecked(3, true);

    rightClickMcu(0);
    QCOMPARE(dialogs::Form2->Memo1->toPlainText(), QStringLiteral("CAN\nCAN\nC_Type\nadc"));
    // Both CAN lines are bold, and the label names what A lacks of the ticked libraries.
    QCOMPARE(boldLines(), QList<int>({0, 1}));
    QVERIFY(dialogs::Form2->Label1->isVisible());
    QCOMPARE(dialogs::Form2->Label1->text(), QStringLiteral("Has 1 of the 2 ticked libraries (in bold). Lacks: SPI"));

    // A file that cannot be read leaves the marks with the content they belong to.
    m_prefix->writeFile(defs + QStringLiteral("\\B.mlk"), "");
    rightClickMcu(1);
    // The right-click on B reports the reader's error.
    QCOMPARE(m_errors, QStringList({"List index out of bounds (1)"}));
    QCOMPARE(boldLines(), QList<int>({0, 1}));
    QCOMPARE(dialogs::Form2->Label1->text(), QStringLiteral("Has 1 of the 2 ticked libraries (in bold). Lacks: SPI"));

    // With no library ticked there is no bold line, the label is hidden, and the text field fills
    // the viewer.
    m_form->CheckListBox1->setChecked(2, false);
    m_form->CheckListBox1->setChecked(3, false);
    rightClickMcu(0);
    QCOMPARE(dialogs::Form2->Memo1->toPlainText(), QStringLiteral("CAN\nCAN\nC_Type\nadc"));
    QVERIFY(boldLines().isEmpty());
    QVERIFY(!dialogs::Form2->Label1->isVisible());
    // The field's geometry settles only after layout, so the check waits for it.
    QTRY_COMPARE(dialogs::Form2->Memo1->geometry(), dialogs::Form2->rect());
}
