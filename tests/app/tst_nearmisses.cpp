// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"
#include "MainWindowFixture.h"
#include "MainWindowState.h"
#include "TestPrefix.h"
#ifdef Q_OS_WIN
#include "RunsUnderWine.h"
#else
#include "PermissionBits.h"
#endif
#include "app/MainUnit.h"
#include "dialogs/MCULibs.h"
#include "dialogs/NearMissWindow.h"
#include "platform/WinPath.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ElidedLabel.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const QString Pic32Defs = publicDefsDir(QStringLiteral("mikroC PRO for PIC32"));

} // namespace

// Definitions folder of a second compiler. It stays empty unless a test writes files into it, so
// only tests that search every installed compiler see it.
class TestNearMisses : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersTheTickedQuestionWithAlternatives();
    void unreadableFilesAreListedAndAFailedSaveIsReported();
    void everyInstalledCompilerInTheBackground();
    void folderThatCannotBeListedIsNamed_data();
    void folderThatCannotBeListedIsNamed();
    void cancelStopsTheBackgroundSearch();
    void belongsToTheMainWindowAndEscapeClosesIt();
    void longStatusKeepsTheWindowsSize();
    void saveStartsInTheDocumentsFolderThenTheLastOne();

private:
    dialogs::TNearMissForm *openWindow();
    void search(dialogs::TNearMissForm *window);
    static QStringList resultRows(const dialogs::TNearMissForm *window);
    // Answers the save dialog with hostPath; startedIn, when given, takes the folder the dialog showed first.
    void saveAs(dialogs::TNearMissForm *window, const QString &hostPath, const std::function<void()> &beforeAccept = {},
                QString *startedIn = nullptr);
};

// Runs before every test. It sets up the fixture, then writes four definition files into PicDefs
// whose library sets overlap, so one set of ticks splits them into exact matches and near misses.
// For example, ticking CAN and I2C gives A, B and D with all, while C misses both.
void TestNearMisses::init()
{
    setUpFixture();
    m_prefix->writeFile(PicDefs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "UART", "I2C"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), definitionFile({"CAN", "I2C"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\C.mlk"), definitionFile({"UART_Remappable"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\D.mlk"), definitionFile({"SPI", "CAN", "I2C", "UART"}));
}

// Runs after each test function, so the next init starts from a fresh fixture.
void TestNearMisses::cleanup()
{
    tearDownFixture();
}

// The main window must be active before Ctrl+N is sent, or the shortcut may not reach it. Returns
// null when activation times out, or when no shown TNearMissForm child exists, so callers QVERIFY
// the result. Because the window is looked up as a child of m_form, a test can reopen it and keep
// using its earlier pointer.
dialogs::TNearMissForm *TestNearMisses::openWindow()
{
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        return nullptr;
    QTest::keyClick(m_form.get(), Qt::Key_N, Qt::ControlModifier);
    auto *window = m_form->findChild<dialogs::TNearMissForm *>();
    return window && window->isVisible() ? window : nullptr;
}

void TestNearMisses::search(dialogs::TNearMissForm *window)
{
    // The same wait serves a search that runs in the foreground and one that runs in the
    // background. QTRY_VERIFY polls until the search has ended and Search can be clicked again, or
    // its timeout fails the test.
    QTest::mouseClick(window->SearchButton, Qt::LeftButton);
    QTRY_VERIFY(!window->isSearching() && window->SearchButton->isEnabled());
}

// Joins the three columns of each top-level row with slashes. For example, type "mP - PIC", name
// "B" and missing "UART|UART_Remappable" give "mP - PIC/B/UART|UART_Remappable". An exact match
// leaves the third column empty, so its row ends in a slash.
QStringList TestNearMisses::resultRows(const dialogs::TNearMissForm *window)
{
    QStringList rows;
    for (int i = 0; i < window->ResultView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = window->ResultView->topLevelItem(i);
        rows.append(item->text(0) + QLatin1Char('/') + item->text(1) + QLatin1Char('/') + item->text(2));
    }
    return rows;
}

// Answers the save dialog with the path, as a user typing it would.
void TestNearMisses::saveAs(dialogs::TNearMissForm *window, const QString &hostPath,
                            const std::function<void()> &beforeAccept, QString *startedIn)
{
    bool answered = false;
    // The save dialog is modal, so the click below returns only after the dialog closes. The
    // zero-delay timer fires inside the dialog's own event loop, where the active modal widget is
    // the dialog.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns only from the lambda. The failure is recorded, answered
        // stays false, and the QVERIFY after the click also fails.
        QVERIFY(dialog);
        if (startedIn)
            *startedIn = dialog->directory().absolutePath();
        dialog->selectFile(hostPath);
        // beforeAccept runs after the path is chosen but before accept, so a test can change the
        // disk between choosing a file and writing it.
        if (beforeAccept)
            beforeAccept();
        // accept is a slot of QFileDialog, so it can be called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    QVERIFY(answered);
}

// No ticked type has all four libraries, which is why the counter reads (0/3) before the window
// opens.
void TestNearMisses::answersTheTickedQuestionWithAlternatives()
{
    startProgram();
    tick(m_form->CheckListBox2, {"A", "B", "C"});
    tick(m_form->CheckListBox1, {"CAN", "I2C", "UART", "UART_Remappable"});
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    const MainWindowState before(*m_form);
    QCOMPARE(before.resultCounter, QStringLiteral("(0/3)"));

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->RequirementList->count(), 4);
    // The list is CAN, I2C, UART, UART_Remappable. Grouping items 2 and 3 makes them one
    // requirement that either library satisfies, which the item text checked after reopening
    // confirms.
    window->RequirementList->item(2)->setSelected(true);
    window->RequirementList->item(3)->setSelected(true);
    QTest::mouseClick(window->GroupButton, Qt::LeftButton);
    window->NearSpin->setValue(2);
    search(window);

    // With the group in place, A has CAN, I2C and UART, so it has all. B lacks the group, which is
    // one miss. C has UART_Remappable but lacks CAN and I2C, which is two misses and still within
    // N 2.
    QCOMPARE(resultRows(window),
             QStringList({"mP - PIC/A/", "mP - PIC/B/UART|UART_Remappable", "mP - PIC/C/CAN, I2C"}));
    QVERIFY(window->UnreadableMemo->toPlainText().isEmpty());
    QTest::mouseClick(window->CopyButton, Qt::LeftButton);
    // With one type searched, the copy leaves the type out. An exact match is the name alone, a
    // near miss adds a tab and "missing: ", and every line ends in CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("A\r\nB\tmissing: UART|UART_Remappable\r\nC\tmissing: CAN, I2C\r\n"));

    const QString csv = m_prefix->host(StartDirectory + QStringLiteral("\\answers.csv"));
    saveAs(window, csv);
    QVERIFY(m_errors.isEmpty());
    // The CSV keeps the type column and a header line. A field holding a comma, such as "CAN,
    // I2C", is quoted.
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\answers.csv")),
             QByteArray("type,mcu,missing\r\nmP - PIC,A,\r\nmP - PIC,B,UART|UART_Remappable\r\n"
                        "mP - PIC,C,\"CAN, I2C\"\r\n"));

    // The groups stay when the window is opened again over the same ticks; N 0 keeps the exact match.
    window->close();
    QVERIFY(openWindow());
    QCOMPARE(window->RequirementList->item(2)->text(), QStringLiteral("UART|UART_Remappable"));
    // With N 0 only exact matches are listed. A is the one file satisfying the grouped
    // requirement.
    window->NearSpin->setValue(0);
    search(window);
    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/"}));

    window->RequirementList->clearSelection();
    window->RequirementList->item(2)->setSelected(true);
    // Ungrouping item 2 splits the group back into its two libraries, so the list returns to four
    // items.
    QTest::mouseClick(window->UngroupButton, Qt::LeftButton);
    QCOMPARE(window->RequirementList->count(), 4);

    QVERIFY(MainWindowState(*m_form) == before);
    QVERIFY(m_errors.isEmpty());
}

// Ticking only CAN with N 0 lists A. C lacks CAN and B.mlk is emptied, so B appears in
// UnreadableMemo instead of the results.
void TestNearMisses::unreadableFilesAreListedAndAFailedSaveIsReported()
{
    startProgram();
    tick(m_form->CheckListBox2, {"A", "B", "C"});
    tick(m_form->CheckListBox1, {"CAN"});
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), "");
    const MainWindowState before(*m_form);

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    window->NearSpin->setValue(0);
    search(window);
    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/"}));
    QVERIFY(window->UnreadableMemo->toPlainText().endsWith(QStringLiteral("B.mlk: List index out of bounds (1)")));
    QVERIFY(m_errors.isEmpty());

    // The folder chosen goes before the file is written.
    m_prefix->makeDir(QStringLiteral("C:\\Gone"));
    saveAs(window, m_prefix->host(QStringLiteral("C:\\Gone\\answers.csv")),
           [this] { QDir(m_prefix->host(QStringLiteral("C:\\Gone"))).removeRecursively(); });
    QCOMPARE(m_errors, QStringList({"Cannot create file \"C:\\Gone\\answers.csv\". "
                                    "The system cannot find the path specified."}));
    QCOMPARE(window->StatusLabel->fullText().startsWith(QStringLiteral("Saved")), false);
    QVERIFY(MainWindowState(*m_form) == before);
}

// P32A has CAN but not I2C. P32B holds only a bare LIBRARIES tag, which is reported as unreadable.
void TestNearMisses::everyInstalledCompilerInTheBackground()
{
    m_prefix->writeFile(Pic32Defs + QStringLiteral("\\P32A.mlk"), definitionFile({"CAN"}));
    m_prefix->writeFile(Pic32Defs + QStringLiteral("\\P32B.mlk"), "<LIBRARIES>");
    startProgram();
    tick(m_form->CheckListBox1, {"CAN", "I2C"});
    const MainWindowState before(*m_form);

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(window->AllTypesRadio, Qt::LeftButton);
    window->NearSpin->setValue(1);
    search(window);

    // With CAN and I2C ticked and N 1: A, B and D have both, C misses two and is left out, and
    // P32A misses one.
    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/", "mP - PIC/B/", "mP - PIC/D/", "mC - PIC32/P32A/I2C"}));
    // The progress maximum of 6 counts the four PIC files plus the two PIC32 files.
    QCOMPARE(window->SearchProgress->maximum(), 6);
    QCOMPARE(window->SearchProgress->value(), 6);
    QVERIFY(window->UnreadableMemo->toPlainText().contains(QStringLiteral("P32B.mlk: List index out of bounds (1)")));
    QTest::mouseClick(window->CopyButton, Qt::LeftButton);
    // When all types are searched, the copy puts the type before the name, separated by a tab.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("mP - PIC\tA\r\nmP - PIC\tB\r\nmP - PIC\tD\r\nmC - PIC32\tP32A\tmissing: I2C\r\n"));
    QVERIFY(MainWindowState(*m_form) == before);
}

void TestNearMisses::folderThatCannotBeListedIsNamed_data()
{
    // Each row either takes read access away from the PIC32 folder or fills it past the
    // file-search limit.
    QTest::addColumn<bool>("unreadable"); // else more names than one search delivers
    QTest::addColumn<QString>("problem");
    QTest::newRow("not readable") << true
                                  << QStringLiteral("mC - PIC32: Cannot list the folder \"%1\". Access is denied.");
    QTest::newRow("more names than one search delivers")
            << false
            << QStringLiteral("mC - PIC32: the folder %1 holds more than 65,535 definition files, the most that one "
                              "file search of Chipsift delivers");
}

// A compiler whose Defs folder cannot be listed is named with the reason, and the answer is said to
// be incomplete; the other compilers are answered, and the search ends.
void TestNearMisses::folderThatCannotBeListedIsNamed()
{
    QFETCH(bool, unreadable);
    QFETCH(QString, problem);
    const QString host = m_prefix->host(Pic32Defs);
    m_prefix->makeDir(Pic32Defs);
#ifdef Q_OS_WIN
    if (unreadable)
        QSKIP("Windows does not take a folder's access away through the permission bits");
    if (runsUnderWine())
        QSKIP("Wine makes tens of thousands of files in one folder too slowly");
#else
    // honoured is created only for the unreadable row, and that row is skipped when holds() is
    // false. The guard restores 0755 on every exit, including failures and skips, so the folder
    // can be removed. Declared after honoured, the guard is destroyed first.
    std::optional<PermissionBitsHonoured> honoured;
    const auto accessBack = qScopeGuard([&host] { ::chmod(QFile::encodeName(host).constData(), 0755); });
    if (unreadable) {
        honoured.emplace();
        if (!honoured->holds())
            QSKIP("the capabilities that pass permission bits by could not be set aside");
        QCOMPARE(::chmod(QFile::encodeName(host).constData(), 0), 0);
    }
#endif
    // i runs from 0 to 65535, which writes 65,536 empty files: one more than the 65,535 named in
    // the expected message.
    for (int i = 0; !unreadable && i <= 65535; ++i)
        QVERIFY(QFile(host + QStringLiteral("/M%1.mlk").arg(i)).open(QIODevice::WriteOnly));
    startProgram();
    tick(m_form->CheckListBox1, {"CAN"});

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(window->AllTypesRadio, Qt::LeftButton);
    window->NearSpin->setValue(0);
    search(window);

    // The PIC32 folder adds no results. The three PIC files that have CAN are still answered, and
    // the folder is counted as the one not readable.
    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/", "mP - PIC/B/", "mP - PIC/D/"}));
    QCOMPARE(window->UnreadableMemo->toPlainText(), problem.arg(Pic32Defs));
    QCOMPARE(window->StatusLabel->fullText(),
             QStringLiteral("3 with all, 0 near misses, 1 not readable - incomplete: a folder could not be searched"));
    QVERIFY(m_errors.isEmpty());
}

void TestNearMisses::cancelStopsTheBackgroundSearch()
{
    // 3000 PIC32 files plus the four PIC files make the 3004 in the expected status. This keeps
    // the background search running while the test clicks.
    for (int i = 0; i < 3000; ++i)
        m_prefix->writeFile(Pic32Defs + QStringLiteral("\\M%1.mlk").arg(i), definitionFile({"CAN"}));
    startProgram();
    tick(m_form->CheckListBox1, {"CAN"});

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(window->AllTypesRadio, Qt::LeftButton);
    QTest::mouseClick(window->SearchButton, Qt::LeftButton);
    // These checks run right after the click with no wait. They pass only because the search runs
    // in the background and the click returns at once.
    QVERIFY(window->CancelButton->isEnabled());
    QVERIFY(!window->SearchButton->isEnabled());
    // The main window goes on working meanwhile.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(4/4)"));
    QTest::mouseClick(window->CancelButton, Qt::LeftButton);
    QTRY_VERIFY(!window->isSearching() && window->SearchButton->isEnabled());

    // The thread may have checked every file before the click reached it; either way the search ends
    // as cancelled, with the answers of the files it checked and their count.
    const int checked = window->SearchProgress->value();
    QVERIFY2(
            window->StatusLabel->fullText().endsWith(QStringLiteral("(cancelled after %1 of 3004 files)").arg(checked)),
            qPrintable(window->StatusLabel->fullText()));
    // Each checked file yields at most one row, so the rows cannot outnumber the checked count.
    QVERIFY(window->ResultView->topLevelItemCount() <= checked);
    QVERIFY(!window->CancelButton->isEnabled());
    QVERIFY(m_errors.isEmpty());
}

void TestNearMisses::belongsToTheMainWindowAndEscapeClosesIt()
{
    startProgram();
    const MainWindowState before(*m_form);
    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    // The window's transient parent is the main window, so it stays tied to it.
    QCOMPARE(window->windowHandle()->transientParent(), m_form->windowHandle());
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->RequirementList->setFocus();

    // Escape hides the window and leaves the main window's state as it was.
    QTest::keyClick(window->RequirementList, Qt::Key_Escape);

    QVERIFY(!window->isVisible());
    QVERIFY(MainWindowState(*m_form) == before);
}

// Saved to a path of 170 characters, as on a deep folder: the status is shortened in the middle,
// whole in its tool tip, and the window, its buttons with it, keeps its size.
void TestNearMisses::longStatusKeepsTheWindowsSize()
{
    startProgram();
    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    search(window);
    const QSize sizeBefore = window->size();
    const QRect closeBefore = window->CloseButton->geometry();
    QString folder = StartDirectory;
    // Each pass adds 19 characters until the folder reaches 150. The 16-character file name then
    // brings the target to at least 166, and the QVERIFY confirms it reached 170.
    while (folder.size() < 150)
        folder += QStringLiteral("\\A long folder name");
    const QString target = folder + QStringLiteral("\\near-misses.csv");
    QVERIFY(target.size() >= 170);
    m_prefix->makeDir(folder);

    saveAs(window, m_prefix->host(target));
    // Lets pending layout work after the status change run before sizes are compared.
    QCoreApplication::processEvents();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(window->StatusLabel->fullText(), QStringLiteral("Saved to ") + target);
    QCOMPARE(window->StatusLabel->toolTip(), window->StatusLabel->fullText());
    // U+2026 is the horizontal ellipsis, which shows the label has been shortened.
    QVERIFY(window->StatusLabel->text().contains(QChar(0x2026)));
    QVERIFY(window->StatusLabel->fontMetrics().horizontalAdvance(window->StatusLabel->text())
            <= window->StatusLabel->contentsRect().width());
    QCOMPARE(window->size(), sizeBefore);
    QCOMPARE(window->CloseButton->geometry(), closeBefore);
    // Each caption is drawn whole.
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        const auto *fitting = qobject_cast<const platform::PushButton *>(button);
        QVERIFY2(fitting, qPrintable(button->text()));
        const int needed = QFontMetrics(fitting->captionFont()).size(Qt::TextShowMnemonic, button->text()).width();
        QVERIFY2(fitting->captionRect().width() >= needed, qPrintable(button->text()));
    }
}

// Never the current directory, the compiler's Defs folder: the documents folder, then the last
// folder saved to.
void TestNearMisses::saveStartsInTheDocumentsFolderThenTheLastOne()
{
    // The temporary home outlives the restore guard declared after it, so the environment is
    // restored before the folder is deleted.
    QTemporaryDir home;
    QVERIFY(home.isValid());
#ifdef Q_OS_WIN
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    // A home of the test's own, whose documents folder is the default one.
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // With XDG_CONFIG_HOME unset and no user-dirs configuration under the new HOME, QStandardPaths
    // falls back to HOME/Documents. XDG_CONFIG_HOME is put back only if it was non-empty before.
    qunsetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", homeBefore);
        if (!configBefore.isEmpty())
            qputenv("XDG_CONFIG_HOME", configBefore);
    });
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
#endif
    startProgram();
    // The current directory is the Defs folder, so a dialog that started in the current directory
    // would fail the first comparison.
    QCOMPARE(platform::currentDirectory(), PicDefs);
    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    search(window);

    QString startedIn;
    m_prefix->makeDir(QStringLiteral("C:\\Answers"));
    saveAs(window, m_prefix->host(QStringLiteral("C:\\Answers\\first.csv")), {}, &startedIn);
    // The first save starts in the documents folder. The second starts in the folder of the
    // previous save.
    QCOMPARE(startedIn, QDir(documents).absolutePath());
    saveAs(window, m_prefix->host(QStringLiteral("C:\\Answers\\second.csv")), {}, &startedIn);
    QCOMPARE(startedIn, QDir(m_prefix->host(QStringLiteral("C:\\Answers"))).absolutePath());
    QVERIFY(m_errors.isEmpty());
    // Nothing was written into the Defs folder under the default file name.
    QVERIFY(!QFile::exists(m_prefix->host(PicDefs + QStringLiteral("\\near-misses.csv"))));
}

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestNearMisses)
#include "tst_nearmisses.moc"
