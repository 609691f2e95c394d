// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"
#include "TestPrefix.h"
#include "app/MainUnit.h"
#include "dialogs/MCULibs.h"
#include "dialogs/NearMissWindow.h"
#include "platform/WinPath.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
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
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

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

private:
    void startProgram();
    void tick(platform::CheckListBox *list, const QStringList &names);
    dialogs::TNearMissForm *openWindow();
    void search(dialogs::TNearMissForm *window);
    static QStringList resultRows(const dialogs::TNearMissForm *window);
    void saveAs(dialogs::TNearMissForm *window, const QString &hostPath,
                const std::function<void()> &beforeAccept = {});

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
                            const std::function<void()> &beforeAccept)
{
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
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
    QCOMPARE(window->StatusLabel->text().startsWith(QStringLiteral("Saved")), false);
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

    // The thread may have checked every file before the click reached it; either way the search ends
    // as cancelled, with the answers of the files it checked and their count.
    const int checked = window->SearchProgress->value();
    QVERIFY2(window->StatusLabel->text().endsWith(QStringLiteral("(cancelled after %1 of 3004 files)").arg(checked)),
             qPrintable(window->StatusLabel->text()));
    QVERIFY(window->ResultView->topLevelItemCount() <= checked);
    QVERIFY(!window->CancelButton->isEnabled());
    QVERIFY(m_errors.isEmpty());
}

QTEST_MAIN(TestNearMisses)
#include "tst_nearmisses.moc"
