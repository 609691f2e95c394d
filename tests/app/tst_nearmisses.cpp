// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"
#include "TestPrefix.h"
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

namespace {

const QString StartDirectory = QStringLiteral("C:\\Start");
const QString PicDefs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
const QString Pic32Defs = publicDefsDir(QStringLiteral("mikroC PRO for PIC32"));

// What the main window shows and holds, to tell that the near-miss window left it alone.
struct MainWindowState {
    QStringList mcuTicks, libraryTicks, mcus, libraries;
    QString memo, mcuCounter, libraryCounter, resultCounter, currentDirectory;
    int type = -1;

    explicit MainWindowState(const app::TForm1 &form)
        : mcuTicks(form.CheckListBox2->checkedItems())
        , libraryTicks(form.CheckListBox1->checkedItems())
        , mcus(form.CheckListBox2->items())
        , libraries(form.CheckListBox1->items())
        , memo(form.Memo1->toPlainText())
        , mcuCounter(form.Label4->text())
        , libraryCounter(form.Label6->text())
        , resultCounter(form.Label5->text())
        , currentDirectory(platform::currentDirectory())
        , type(form.RadioGroup1->itemIndex())
    {
    }
    bool operator==(const MainWindowState &) const = default;
};

} // namespace

class TestNearMisses : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersTheTickedQuestionWithAlternatives();
    void unreadableFilesAreListedAndAFailedSaveIsReported();
    void everyInstalledCompilerInTheBackground();
    void cancelStopsTheBackgroundSearch();
    void belongsToTheMainWindowAndEscapeClosesIt();
    void longStatusKeepsTheWindowsSize();
    void saveStartsInTheDocumentsFolderThenTheLastOne();

private:
    void startProgram();
    void tick(platform::CheckListBox *list, const QStringList &names);
    dialogs::TNearMissForm *openWindow();
    void search(dialogs::TNearMissForm *window);
    static QStringList resultRows(const dialogs::TNearMissForm *window);
    // Answers the save dialog with hostPath; startedIn, when given, takes the folder the dialog showed first.
    void saveAs(dialogs::TNearMissForm *window, const QString &hostPath, const std::function<void()> &beforeAccept = {},
                QString *startedIn = nullptr);

    std::unique_ptr<TestPrefix> m_prefix;
    std::unique_ptr<dialogs::TForm2> m_viewer;
    std::unique_ptr<app::TForm1> m_form;
    QStringList m_errors;
};

void TestNearMisses::init()
{
    m_prefix = std::make_unique<TestPrefix>();
    QVERIFY(m_prefix->isValid());
    m_errors.clear();
    platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
    QFile::remove(platform::hostPath(settings::settingsFilePath()));
    m_prefix->makeDir(StartDirectory);
    platform::setCurrentDirectory(StartDirectory);
    m_viewer = std::make_unique<dialogs::TForm2>();
    dialogs::Form2 = m_viewer.get();
    m_prefix->writeFile(PicDefs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "UART", "I2C"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), definitionFile({"CAN", "I2C"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\C.mlk"), definitionFile({"UART_Remappable"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\D.mlk"), definitionFile({"SPI", "CAN", "I2C", "UART"}));
}

void TestNearMisses::cleanup()
{
    m_form.reset();
    m_viewer.reset();
    dialogs::Form2 = nullptr;
    QFile::remove(platform::hostPath(settings::settingsFilePath()));
    platform::setErrorBoxHandler({});
    m_prefix.reset();
}

void TestNearMisses::startProgram()
{
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    QTRY_VERIFY(!m_form->Timer1->isActive() && m_form->RadioGroup1->itemIndex() >= 0);
}

void TestNearMisses::tick(platform::CheckListBox *list, const QStringList &names)
{
    for (int row = 0; row < list->count(); ++row)
        list->setChecked(row, names.contains(list->item(row)->text()));
    m_form->UpdateMcuCounter();
    m_form->UpdateLibraryCounter();
}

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
    QTest::mouseClick(window->SearchButton, Qt::LeftButton);
    QTRY_VERIFY(!window->isSearching() && window->SearchButton->isEnabled());
}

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
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (startedIn)
            *startedIn = dialog->directory().absolutePath();
        dialog->selectFile(hostPath);
        if (beforeAccept)
            beforeAccept();
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    QTest::mouseClick(window->SaveButton, Qt::LeftButton);
    QVERIFY(answered);
}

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
    window->RequirementList->item(2)->setSelected(true);
    window->RequirementList->item(3)->setSelected(true);
    QTest::mouseClick(window->GroupButton, Qt::LeftButton);
    window->NearSpin->setValue(2);
    search(window);

    QCOMPARE(resultRows(window),
             QStringList({"mP - PIC/A/", "mP - PIC/B/UART|UART_Remappable", "mP - PIC/C/CAN, I2C"}));
    QVERIFY(window->UnreadableMemo->toPlainText().isEmpty());
    QTest::mouseClick(window->CopyButton, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("A\r\nB\tmissing: UART|UART_Remappable\r\nC\tmissing: CAN, I2C\r\n"));

    const QString csv = m_prefix->host(StartDirectory + QStringLiteral("\\answers.csv"));
    saveAs(window, csv);
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_prefix->readFile(StartDirectory + QStringLiteral("\\answers.csv")),
             QByteArray("type,mcu,missing\r\nmP - PIC,A,\r\nmP - PIC,B,UART|UART_Remappable\r\n"
                        "mP - PIC,C,\"CAN, I2C\"\r\n"));

    // The groups stay when the window is opened again over the same ticks; N 0 keeps the exact match.
    window->close();
    QVERIFY(openWindow());
    QCOMPARE(window->RequirementList->item(2)->text(), QStringLiteral("UART|UART_Remappable"));
    window->NearSpin->setValue(0);
    search(window);
    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/"}));

    window->RequirementList->clearSelection();
    window->RequirementList->item(2)->setSelected(true);
    QTest::mouseClick(window->UngroupButton, Qt::LeftButton);
    QCOMPARE(window->RequirementList->count(), 4);

    QVERIFY(MainWindowState(*m_form) == before);
    QVERIFY(m_errors.isEmpty());
}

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

    QCOMPARE(resultRows(window), QStringList({"mP - PIC/A/", "mP - PIC/B/", "mP - PIC/D/", "mC - PIC32/P32A/I2C"}));
    QCOMPARE(window->SearchProgress->maximum(), 6);
    QCOMPARE(window->SearchProgress->value(), 6);
    QVERIFY(window->UnreadableMemo->toPlainText().contains(QStringLiteral("P32B.mlk: List index out of bounds (1)")));
    QTest::mouseClick(window->CopyButton, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("mP - PIC\tA\r\nmP - PIC\tB\r\nmP - PIC\tD\r\nmC - PIC32\tP32A\tmissing: I2C\r\n"));
    QVERIFY(MainWindowState(*m_form) == before);
}

void TestNearMisses::cancelStopsTheBackgroundSearch()
{
    for (int i = 0; i < 3000; ++i)
        m_prefix->writeFile(Pic32Defs + QStringLiteral("\\M%1.mlk").arg(i), definitionFile({"CAN"}));
    startProgram();
    tick(m_form->CheckListBox1, {"CAN"});

    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(window->AllTypesRadio, Qt::LeftButton);
    QTest::mouseClick(window->SearchButton, Qt::LeftButton);
    QVERIFY(window->CancelButton->isEnabled());
    QVERIFY(!window->SearchButton->isEnabled());
    // The main window goes on working meanwhile.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(m_form->Label4->text(), QStringLiteral("(4/4)"));
    QTest::mouseClick(window->CancelButton, Qt::LeftButton);
    QTRY_VERIFY(!window->isSearching() && window->SearchButton->isEnabled());

    QVERIFY(window->StatusLabel->fullText().contains(QStringLiteral("cancelled")));
    QVERIFY(window->SearchProgress->value() < 3004);
    QVERIFY(!window->CancelButton->isEnabled());
    QVERIFY(m_errors.isEmpty());
}

void TestNearMisses::belongsToTheMainWindowAndEscapeClosesIt()
{
    startProgram();
    const MainWindowState before(*m_form);
    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowHandle()->transientParent(), m_form->windowHandle());
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->RequirementList->setFocus();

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
    while (folder.size() < 150)
        folder += QStringLiteral("\\A long folder name");
    const QString target = folder + QStringLiteral("\\near-misses.csv");
    QVERIFY(target.size() >= 170);
    m_prefix->makeDir(folder);

    saveAs(window, m_prefix->host(target));
    QCoreApplication::processEvents();

    QVERIFY(m_errors.isEmpty());
    QCOMPARE(window->StatusLabel->fullText(), QStringLiteral("Saved to ") + target);
    QCOMPARE(window->StatusLabel->toolTip(), window->StatusLabel->fullText());
    QVERIFY(window->StatusLabel->text().contains(QChar(0x2026)));
    QVERIFY(window->StatusLabel->text().endsWith(QStringLiteral("near-misses.csv")));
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
    QTemporaryDir home;
    QVERIFY(home.isValid());
#ifdef Q_OS_WIN
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    // A home of the test's own, whose documents folder is the default one.
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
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
    QCOMPARE(platform::currentDirectory(), PicDefs);
    dialogs::TNearMissForm *window = openWindow();
    QVERIFY(window);
    search(window);

    QString startedIn;
    m_prefix->makeDir(QStringLiteral("C:\\Answers"));
    saveAs(window, m_prefix->host(QStringLiteral("C:\\Answers\\first.csv")), {}, &startedIn);
    QCOMPARE(startedIn, QDir(documents).absolutePath());
    saveAs(window, m_prefix->host(QStringLiteral("C:\\Answers\\second.csv")), {}, &startedIn);
    QCOMPARE(startedIn, QDir(m_prefix->host(QStringLiteral("C:\\Answers"))).absolutePath());
    QVERIFY(m_errors.isEmpty());
    QVERIFY(!QFile::exists(m_prefix->host(PicDefs + QStringLiteral("\\near-misses.csv"))));
}

QTEST_MAIN(TestNearMisses)
#include "tst_nearmisses.moc"
