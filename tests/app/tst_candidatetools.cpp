// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"
#include "MainWindowFixture.h"
#include "MainWindowState.h"
#include "TestPrefix.h"
#include "app/LibraryCountsView.h"
#include "app/MainUnit.h"
#include "dialogs/CompareWindow.h"
#include "dialogs/MCULibs.h"
#include "platform/WinPath.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

// The counts beside the library list, the side-by-side window and the saved requirement sets, reached
// from the Tools menu.
class TestCandidateTools : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countsFollowTheTicksAndAgreeWithProcess();
    void countsNameAnUnreadableFile();
    void countsLeaveTheMainWindowAsItWas();
    void compareShowsTheTickedMcusSideBySide();
    void compareRefusesTooManyOrUnreadableMcus();
    void savedSetsTickTheirLibraries();
    void savingASetIsRefusedWithoutTicksOrAName();

private:
    QStringList shownCounts() const;
    QStringList processed();
    dialogs::TCompareForm *openCompareWindow();
    static QStringList tableRows(const dialogs::TCompareForm *window);
    void saveTickedLibrariesAs(const QString &name);
    void tickSavedSet(const QString &name);
    QByteArray settingsFile() const;
};

// Four MCUs whose libraries differ in letter case: B has both "CAN" and "can", and C has "Uart"
// and "UART_Remappable". The library list therefore holds seven names, which the counts match
// without regard to case.
void TestCandidateTools::init()
{
    setUpFixture();
    m_prefix->writeFile(PicDefs + QStringLiteral("\\A.mlk"), definitionFile({"CAN", "UART", "I2C"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), definitionFile({"CAN", "I2C", "can"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\C.mlk"), definitionFile({"UART_Remappable", "Uart"}));
    m_prefix->writeFile(PicDefs + QStringLiteral("\\D.mlk"), definitionFile({"SPI", "CAN", "I2C", "UART"}));
}

void TestCandidateTools::cleanup()
{
    tearDownFixture();
}

// "NAME COUNT" per library row, once no row is being counted.
QStringList TestCandidateTools::shownCounts() const
{
    // countText is empty while counts are hidden, so a row then reads "CAN " with a trailing
    // blank.
    const app::LibraryCountsView *view = m_form->libraryCounts();
    QStringList shown;
    for (int row = 0; row < m_form->CheckListBox1->count(); ++row)
        shown.append(m_form->CheckListBox1->item(row)->text() + QLatin1Char(' ') + view->countText(row));
    return shown;
}

// Clicks Process and returns the result field's non-empty lines, one per matching MCU.
QStringList TestCandidateTools::processed()
{
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    return m_form->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Ctrl+M reaches the window only while it is active. A null result covers a refused compare, a
// window that was not found, and a window that is not visible.
dialogs::TCompareForm *TestCandidateTools::openCompareWindow()
{
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        return nullptr;
    QTest::keyClick(m_form.get(), Qt::Key_M, Qt::ControlModifier);
    auto *window = m_form->findChild<dialogs::TCompareForm *>();
    return window && window->isVisible() ? window : nullptr;
}

// Cells are joined with "/", and a "*" marks a row whose first cell is bold. For example,
// "SPI///x*" means SPI is absent from A and C, present in D, and ticked.
QStringList TestCandidateTools::tableRows(const dialogs::TCompareForm *window)
{
    QStringList rows;
    for (int row = 0; row < window->Table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < window->Table->columnCount(); ++column)
            cells.append(window->Table->item(row, column)->text());
        rows.append(cells.join(QLatin1Char('/'))
                    + (window->Table->item(row, 0)->font().bold() ? QStringLiteral("*") : QString()));
    }
    return rows;
}

// Answers the name question as a user typing the name would.
void TestCandidateTools::saveTickedLibrariesAs(const QString &name)
{
    // The zero-delay timer fires inside the input dialog's own event loop, which trigger() starts.
    // answered stays false when no dialog opened, and a QVERIFY inside the lambda leaves only the
    // lambda.
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue(name);
        dialog->accept();
        answered = true;
    });
    m_form->SaveTickedLibraries1->trigger();
    QVERIFY(answered);
}

void TestCandidateTools::tickSavedSet(const QString &name)
{
    // Emitting aboutToShow lets the menu fill its actions as if it were opened, without showing
    // it.
    emit m_form->TickSavedSet1->aboutToShow();
    const QList<QAction *> actions = m_form->TickSavedSet1->actions();
    const auto chosen = std::find_if(actions.cbegin(), actions.cend(),
                                     [&name](const QAction *action) { return action->text() == name; });
    QVERIFY2(chosen != actions.cend(), qPrintable(name));
    (*chosen)->trigger();
}

// Returns the raw bytes, or an empty array when the file cannot be opened.
QByteArray TestCandidateTools::settingsFile() const
{
    QFile file(platform::hostPath(settings::settingsFilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestCandidateTools::countsFollowTheTicksAndAgreeWithProcess()
{
    startProgram();
    // Sorted with letter case kept, so "CAN" and "can" are separate rows.
    QCOMPARE(m_form->CheckListBox1->items(),
             QStringList({"CAN", "can", "I2C", "SPI", "UART", "Uart", "UART_Remappable"}));
    tick(m_form->CheckListBox2, {"A", "B", "C", "D"});
    // Ctrl+K switches the counts on.
    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(m_form->ShowCounts1->isChecked());
    // With A to D ticked, each count is the number of MCUs having that library, case ignored. CAN
    // is in A, B and D, giving 3 for both "CAN" and "can". SPI is only in D, giving 1.
    QTRY_COMPARE(shownCounts(),
                 QStringList({"CAN 3", "can 3", "I2C 3", "SPI 1", "UART 3", "Uart 3", "UART_Remappable 1"}));

    // A tick in either list, by the user or by a command, counts again.
    tick(m_form->CheckListBox1, {"CAN"});
    // Right after a change, the row shows the counting mark until its count is done.
    QCOMPARE(shownCounts().first(), QStringLiteral("CAN ") + app::LibraryCountsView::CountingMark);
    // With CAN ticked, a count is the number of MCUs having both CAN and the row's library. UART
    // is in A and D, giving 2. UART_Remappable is only in C, which lacks CAN, giving 0.
    QTRY_COMPARE(shownCounts(),
                 QStringList({"CAN 3", "can 3", "I2C 3", "SPI 1", "UART 2", "Uart 2", "UART_Remappable 0"}));
    // Each count falls to 0 with no MCU ticked.
    QTest::mouseClick(m_form->Button4, Qt::LeftButton); // clears every MCU tick
    QTRY_COMPARE(shownCounts(),
                 QStringList({"CAN 0", "can 0", "I2C 0", "SPI 0", "UART 0", "Uart 0", "UART_Remappable 0"}));

    // Each count is what Process answers with that library ticked too.
    tick(m_form->CheckListBox2, {"A", "B", "C", "D"});
    QTRY_VERIFY(!shownCounts().join(QString()).contains(app::LibraryCountsView::CountingMark));
    const QStringList counts = shownCounts();
    // For the CAN row the tick list names CAN twice, so only CAN ends up ticked.
    for (int row = 0; row < m_form->CheckListBox1->count(); ++row) {
        const QString library = m_form->CheckListBox1->item(row)->text();
        tick(m_form->CheckListBox1, {"CAN", library});
        QCOMPARE(library + QLatin1Char(' ') + QString::number(processed().size()), counts.at(row));
    }

    // The choice is kept in the settings file and taken at the next start.
    m_form.reset();
    // Rebuilding the window shows that the choice came back from the settings file. The second
    // Ctrl+K switches it off and leaves an empty count text.
    startProgram();
    QVERIFY(m_form->ShowCounts1->isChecked());
    QTRY_COMPARE(shownCounts().first(), QStringLiteral("CAN 0"));
    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(shownCounts().first(), QStringLiteral("CAN "));
    m_form.reset();
    startProgram();
    QVERIFY(!m_form->ShowCounts1->isChecked());
    QVERIFY(m_errors.isEmpty());
}

void TestCandidateTools::countsNameAnUnreadableFile()
{
    startProgram();
    // B is emptied after start, so it is still listed but its file no longer reads.
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), "");
    tick(m_form->CheckListBox2, {"A", "B", "D"});
    m_form->ShowCounts1->trigger();
    // Only A and D are counted: CAN is in both, SPI only in D. C is not ticked, so UART_Remappable
    // gives 0.
    QTRY_COMPARE(shownCounts(),
                 QStringList({"CAN 2", "can 2", "I2C 2", "SPI 1", "UART 2", "Uart 2", "UART_Remappable 0"}));
    // The unreadable file is named in the list's tooltip, with the reader's message, and no error
    // box is shown.
    QCOMPARE(m_form->CheckListBox1->toolTip(),
             QStringLiteral("Not counted, the file cannot be read:\nB: List index out of bounds (1)"));
    QVERIFY(m_errors.isEmpty());

    // Switching the counts off clears the tooltip.
    m_form->ShowCounts1->trigger();
    QCOMPARE(m_form->CheckListBox1->toolTip(), QString());
}

void TestCandidateTools::countsLeaveTheMainWindowAsItWas()
{
    startProgram();
    tick(m_form->CheckListBox2, {"A", "B", "C"});
    tick(m_form->CheckListBox1, {"CAN", "I2C"});
    // The answer, the clipboard and the window state are taken before the counts are switched on,
    // to be compared afterwards.
    const QStringList answer = processed();
    QTest::mouseClick(m_form->Button8, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    const MainWindowState before(*m_form);

    m_form->ShowCounts1->trigger();
    // A and B have both CAN and I2C, so the CAN row counts 2.
    QTRY_COMPARE(shownCounts().first(), QStringLiteral("CAN 2"));
    QCOMPARE(processed(), answer);
    QTest::mouseClick(m_form->Button8, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(MainWindowState(*m_form) == before);
    // The counts are drawn beside the items and never written into their text.
    for (int row = 0; row < m_form->CheckListBox1->count(); ++row)
        QVERIFY(!m_form->CheckListBox1->item(row)->text().contains(QLatin1Char(' ')));
    QVERIFY(m_errors.isEmpty());
}

void TestCandidateTools::compareShowsTheTickedMcusSideBySide()
{
    startProgram();
    tick(m_form->CheckListBox2, {"A", "C", "D"});
    tick(m_form->CheckListBox1, {"UART_Remappable", "SPI"});
    const MainWindowState before(*m_form);

    dialogs::TCompareForm *window = openCompareWindow();
    QVERIFY(window);
    // Ticked libraries come first, in bold. The other rows are the ticked MCUs' libraries, one row
    // per name whatever its case (C's "Uart" marks UART), with columns for A, C and D.
    QCOMPARE(tableRows(window),
             QStringList({"SPI///x*", "UART_Remappable//x/*", "CAN/x//x", "I2C/x//x", "UART/x/x/x"}));
    QCOMPARE(window->Table->horizontalHeaderItem(1)->text(), QStringLiteral("A"));

    // Only differences drops UART, which every ticked MCU has.
    QTest::mouseClick(window->OnlyDifferences, Qt::LeftButton);
    QCOMPARE(tableRows(window), QStringList({"SPI///x*", "UART_Remappable//x/*", "CAN/x//x", "I2C/x//x"}));
    QTest::mouseClick(window->CopyButton, Qt::LeftButton);
    // The copy is tab-separated with CRLF breaks and a header row, and it carries no bold mark.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral(
                     "LIBRARY\tA\tC\tD\r\nSPI\t\t\tx\r\nUART_Remappable\t\tx\t\r\nCAN\tx\t\tx\r\nI2C\tx\t\tx\r\n"));

    // The files are read afresh each time.
    m_prefix->writeFile(PicDefs + QStringLiteral("\\C.mlk"), definitionFile({"CAN", "I2C", "UART"}));
    window->close();
    QVERIFY(openCompareWindow());
    // With C rewritten, SPI is the only row that still differs. The same window object is shown
    // again, so tableRows reads it through the old pointer.
    QCOMPARE(tableRows(window), QStringList({"SPI///x*"}));

    // It belongs to the main window, and Escape closes it.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The compare window's transient parent is the main window.
    QCOMPARE(window->windowHandle()->transientParent(), m_form->windowHandle());
    QTest::keyClick(window->Table, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(MainWindowState(*m_form) == before);
    QVERIFY(m_errors.isEmpty());
}

void TestCandidateTools::compareRefusesTooManyOrUnreadableMcus()
{
    // Adds MostMcus extra files named E00, E01 and so on, so that one more MCU than the limit can
    // be ticked.
    for (int i = 0; i < dialogs::TCompareForm::MostMcus; ++i)
        m_prefix->writeFile(PicDefs + QStringLiteral("\\E%1.mlk").arg(i, 2, 10, QLatin1Char('0')),
                            definitionFile({"CAN"}));
    startProgram();
    // Ticking one more MCU than the limit is refused with a message naming both counts.
    tick(m_form->CheckListBox2, m_form->CheckListBox2->items().mid(0, dialogs::TCompareForm::MostMcus + 1));
    const MainWindowState before(*m_form);
    QVERIFY(!openCompareWindow());
    QCOMPARE(m_errors, QStringList({"13 MCUs are ticked; up to 12 can be compared side by side."}));

    m_errors.clear();
    tick(m_form->CheckListBox2, {"A", "B"});
    // B is emptied only after ticking, so the compare's own read fails with the reader's message.
    m_prefix->writeFile(PicDefs + QStringLiteral("\\B.mlk"), "");
    QVERIFY(!openCompareWindow());
    QCOMPARE(m_errors, QStringList({"List index out of bounds (1)"}));

    m_errors.clear();
    tick(m_form->CheckListBox2, {});
    QVERIFY(!openCompareWindow());
    QCOMPARE(m_errors, QStringList({"Tick the MCUs to compare first."}));
    // The ticks are put back as they were when before was taken, so the state check shows the
    // refusals left everything else alone.
    tick(m_form->CheckListBox2, m_form->CheckListBox2->items().mid(0, dialogs::TCompareForm::MostMcus + 1));
    QVERIFY(MainWindowState(*m_form) == before);
}

void TestCandidateTools::savedSetsTickTheirLibraries()
{
    startProgram();
    tick(m_form->CheckListBox2, {"A", "B"});
    tick(m_form->CheckListBox1, {"I2C", "SPI"});
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    const MainWindowState before(*m_form);
    // Saved sets go into a [Saved Sets] section as name=libraries, comma-separated, with CRLF line
    // ends.
    saveTickedLibrariesAs(QStringLiteral("Bus"));
    QVERIFY(settingsFile().contains("\r\n[Saved Sets]\r\nBus=I2C,SPI\r\n"));
    QVERIFY(MainWindowState(*m_form) == before);

    // A set written by hand in Setup's editor: blanks around names dropped, letter case ignored.
    QFile file(platform::hostPath(settings::settingsFilePath()));
    // The line is appended at the end of the file, where it joins the section that ends it.
    QVERIFY(file.open(QIODevice::Append));
    file.write("Serial= spi , USB|uart\r\n");
    file.close();
    emit m_form->TickSavedSet1->aboutToShow();
    // The menu has two entries, in file order: Bus, then Serial.
    QCOMPARE(m_form->TickSavedSet1->actions().size(), 2);
    QCOMPARE(m_form->TickSavedSet1->actions().at(1)->text(), QStringLiteral("Serial"));

    // In " spi , USB|uart" the blanks are dropped, "|" separates like ",", and case is ignored. So
    // SPI, UART and Uart are ticked, CAN's tick goes, and USB, which PIC lacks, is reported with
    // the type's caption.
    tickSavedSet(QStringLiteral("Serial"));
    QCOMPARE(m_form->CheckListBox1->checkedItems().size(), 3);
    QVERIFY(m_form->CheckListBox1->checkedItems().contains(QStringLiteral("SPI")));
    QVERIFY(!m_form->CheckListBox1->checkedItems().contains(QStringLiteral("CAN")));
    QCOMPARE(m_form->Label6->text(), QStringLiteral("(3/7)"));
    QCOMPARE(m_errors, QStringList({"mP - PIC has no library USB of the set \"Serial\"."}));

    m_errors.clear();
    // Ticking Bus gives exactly I2C and SPI again, and the window matches its state from before
    // the save, result field included.
    tickSavedSet(QStringLiteral("Bus"));
    QCOMPARE(m_form->CheckListBox1->checkedItems(), QStringList({"I2C", "SPI"}));
    QVERIFY(MainWindowState(*m_form) == before);
    QVERIFY(m_errors.isEmpty());
}

void TestCandidateTools::savingASetIsRefusedWithoutTicksOrAName()
{
    startProgram();
    const QByteArray settingsBefore = settingsFile();
    // With no library ticked, the name is never asked for.
    m_form->SaveTickedLibraries1->trigger();
    QCOMPARE(m_errors, QStringList({"Tick the libraries to save first."}));

    m_errors.clear();
    tick(m_form->CheckListBox1, {"CAN"});
    const MainWindowState before(*m_form);
    // A name containing "=" is refused: the error quotes "=" and the settings file stays byte for
    // byte as it was.
    saveTickedLibrariesAs(QStringLiteral("a=b"));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("\"=\"")), qPrintable(m_errors.first()));
    QCOMPARE(settingsFile(), settingsBefore);
    // With no set saved, the menu holds a single disabled entry.
    emit m_form->TickSavedSet1->aboutToShow();
    QCOMPARE(m_form->TickSavedSet1->actions().size(), 1);
    QVERIFY(!m_form->TickSavedSet1->actions().first()->isEnabled());
    QVERIFY(MainWindowState(*m_form) == before);
}

QTEST_MAIN(TestCandidateTools)
#include "tst_candidatetools.moc"
