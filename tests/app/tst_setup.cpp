// SPDX-License-Identifier: MIT
// Built as a program named Chipsift in a folder of its own, so that its settings file and the
// Setup menu's "Chipsift.ini" are one file, as when the real program runs in its own folder.
#include "DefinitionFile.h"
#include "EditorDriver.h"
#include "TestPrefix.h"
#include "app/MainUnit.h"
#include "dialogs/EditfileEnglish.h"
#include "dialogs/MCULibs.h"
#include "dialogs/Ync_frm_e.h"
#include "platform/WinPath.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/RadioGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// Each test starts the main form, runs the Setup command with a queued callback that drives the
// modal editor, and then checks the timer, the type selection, the chip list and any error box
// messages.
class TestSetup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileIsCreatedEmptyAndCloseChangesNothing();
    void savedSelectionTakesEffectAtOnce();
    void savedFileTakesEffectHoweverTheEditorIsLeft_data();
    void savedFileTakesEffectHoweverTheEditorIsLeft();
    void altSOpensSetup_data();
    void altSOpensSetup();

private:
    void startProgram();
    // Runs the Setup command while editorSteps drives the modal editor.
    void runSetup(const std::function<void()> &editorSteps);
    void removeProgramFolderFiles();
    QString programFolder() const { return QCoreApplication::applicationDirPath(); }
    QString setupFile() const { return programFolder() + QStringLiteral("/Chipsift.ini"); }

    // It is optional so that init builds a fresh prefix for each test and cleanup destroys it
    // last, after every form that used it.
    std::optional<TestPrefix> m_prefix;
    // The dialogs are owned here, and init points the dialogs globals at them.
    std::unique_ptr<app::TForm1> m_form;
    std::unique_ptr<dialogs::TEditFileForm> m_editor;
    std::unique_ptr<dialogs::TYNCForm> m_question;
    std::unique_ptr<dialogs::TForm2> m_viewer;
    // Every message sent to the error box handler lands here, and each test ends by expecting
    // none.
    QStringList m_errors;
};

// Leftover settings and list files are removed before anything starts, so no test inherits an
// earlier test's saved type or Defs folder.
void TestSetup::init()
{
    m_prefix.emplace();
    m_errors.clear();
    platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
    removeProgramFolderFiles();
    platform::setCurrentDirectory(platform::windowsPath(programFolder()));
    m_editor = std::make_unique<dialogs::TEditFileForm>();
    dialogs::EditFileForm = m_editor.get();
    m_question = std::make_unique<dialogs::TYNCForm>();
    dialogs::YNCForm = m_question.get();
    m_viewer = std::make_unique<dialogs::TForm2>();
    dialogs::Form2 = m_viewer.get();
    // The Pascal folder holds A.mlk and the Basic folder holds B.mlk. The list's single name
    // therefore shows which folder start-up read: A for selection 0 and B for selection 1.
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")) + QStringLiteral("\\A.mlk"),
                        definitionFile({QStringLiteral("CAN")}));
    m_prefix->writeFile(publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")) + QStringLiteral("\\B.mlk"),
                        definitionFile({QStringLiteral("SPI")}));
}

// The objects are destroyed in the reverse order of their creation: the form from startProgram
// goes first, then the dialogs from init. The prefix goes last, after the handler is cleared.
void TestSetup::cleanup()
{
    m_form.reset();
    m_viewer.reset();
    m_question.reset();
    m_editor.reset();
    removeProgramFolderFiles();
    platform::setErrorBoxHandler({});
    m_prefix.reset();
}

// Only the settings files and the *_mcus.txt and *_libs.txt lists are deleted. Other files in the
// program folder stay.
void TestSetup::removeProgramFolderFiles()
{
    QDir folder(programFolder());
    for (const QString &name : folder.entryList({"*.ini", "*_mcus.txt", "*_libs.txt"}, QDir::Files))
        folder.remove(name);
}

// The tests treat a stopped Timer1 as the end of start-up. With no settings file, start-up leaves
// the first type selected.
void TestSetup::startProgram()
{
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    QTRY_VERIFY(!m_form->Timer1->isActive());
    QCOMPARE(m_form->RadioGroup1->itemIndex(), 0);
}

// Setup1Click shows the editor modally and returns only once it closes. The steps are therefore
// queued on a zero-delay timer so they run inside that modal loop. If the editor never shows,
// QTRY_VERIFY returns from the lambda before driven is set, and the QVERIFY after the call reports
// it.
void TestSetup::runSetup(const std::function<void()> &editorSteps)
{
    bool driven = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(dialogs::EditFileForm->isVisible());
        editorSteps();
        driven = true;
    });
    m_form->Setup1Click();
    QVERIFY(driven);
    QVERIFY(!dialogs::EditFileForm->isVisible());
}

void TestSetup::missingFileIsCreatedEmptyAndCloseChangesNothing()
{
    startProgram();
    // The file is removed after start-up, so Setup has to create it.
    QFile::remove(setupFile());
    // The checked item shows whether the list was rebuilt afterwards: a rebuild would clear it.
    m_form->CheckListBox2->setChecked(0, true);

    runSetup([&] {
        QCOMPARE(QFileInfo(setupFile()).size(), 0);
        QVERIFY(dialogs::EditFileForm->Memo1->toPlainText().isEmpty());
        QCOMPARE(dialogs::EditFileForm->windowTitle(), QStringLiteral("Chipsift"));
        QTest::mouseClick(dialogs::EditFileForm->SluitenButton, Qt::LeftButton);
    });

    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(m_form->CheckListBox2->isChecked(0));
    QCOMPARE(QFileInfo(setupFile()).size(), 0);
    QVERIFY(m_errors.isEmpty());
}

void TestSetup::savedSelectionTakesEffectAtOnce()
{
    startProgram();
    m_form->CheckListBox2->setChecked(0, true);

    runSetup([&] {
        // find returns a cursor that selects the match, so insertText replaces "Value=0" rather
        // than adding to it.
        QTextCursor value = dialogs::EditFileForm->Memo1->document()->find(QStringLiteral("Value=0"));
        QVERIFY(!value.isNull());
        value.insertText(QStringLiteral("Value=1"));
        QTest::mouseClick(dialogs::EditFileForm->BewaarButton, Qt::LeftButton);
        QTest::mouseClick(dialogs::EditFileForm->SluitenButton, Qt::LeftButton);
    });

    // A running timer right after Setup returns shows that start-up was started again.
    QVERIFY(m_form->Timer1->isActive());
    QTRY_VERIFY(!m_form->Timer1->isActive());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->RadioGroup1->itemIndex(), 1);
    QCOMPARE(platform::currentDirectory(), publicDefsDir(QStringLiteral("mikroBasic PRO for PIC")));
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"B"}));
    QVERIFY(!m_form->CheckListBox2->isChecked(0));
}

// Both question variants type after any save, so the editor has unsaved text and asks a question
// when it is closed.
enum class Leave { CloseButton, CloseBox, CloseBoxAnswerNo, CloseBoxAnswerYes };
// QTest::addColumn needs the enum registered as a metatype.
Q_DECLARE_METATYPE(Leave)

void TestSetup::savedFileTakesEffectHoweverTheEditorIsLeft_data()
{
    // The rerun column is true whenever the edit reaches the disk, either through Ctrl+S or by
    // answering Yes. Only "no save, No" keeps folder A.
    QTest::addColumn<bool>("save");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("rerun");
    QTest::newRow("Ctrl+S, Close") << true << Leave::CloseButton << true;
    QTest::newRow("Ctrl+S, close box") << true << Leave::CloseBox << true;
    QTest::newRow("Ctrl+S, more typing, close box, No") << true << Leave::CloseBoxAnswerNo << true;
    QTest::newRow("no save, close box, Yes") << false << Leave::CloseBoxAnswerYes << true;
    QTest::newRow("no save, close box, No") << false << Leave::CloseBoxAnswerNo << false;
}

// Whenever the file was saved while the editor showed, the start-up runs again and the new Defs
// folder is read.
void TestSetup::savedFileTakesEffectHoweverTheEditorIsLeft()
{
    QFETCH(bool, save);
    QFETCH(Leave, leave);
    QFETCH(bool, rerun);
    // C:\New holds only N.mlk, so the list shows N exactly when start-up read the edited folder.
    m_prefix->writeFile(QStringLiteral("C:\\New\\N.mlk"), definitionFile({QStringLiteral("USB")}));
    startProgram();
    QCOMPARE(m_form->CheckListBox2->items(), QStringList({"A"}));

    runSetup([&] {
        QTextCursor folder = dialogs::EditFileForm->Memo1->document()->find(
                publicDefsDir(QStringLiteral("mikroPascal PRO for PIC")));
        QVERIFY(!folder.isNull());
        folder.insertText(QStringLiteral("C:\\New"));
        if (save)
            QTest::keyClick(dialogs::EditFileForm->Memo1, Qt::Key_S, Qt::ControlModifier);
        switch (leave) {
        case Leave::CloseButton:
            QTest::mouseClick(dialogs::EditFileForm->SluitenButton, Qt::LeftButton);
            break;
        case Leave::CloseBox:
            dialogs::EditFileForm->close();
            break;
        case Leave::CloseBoxAnswerNo:
        case Leave::CloseBoxAnswerYes:
            // The answer is queued before close(), so the question that close raises is answered
            // without a user.
            dialogs::EditFileForm->Memo1->moveCursor(QTextCursor::End);
            editordriver::type(*dialogs::EditFileForm, QStringLiteral(";"));
            editordriver::answerNextQuestion(leave == Leave::CloseBoxAnswerYes ? 6 : 7);
            dialogs::EditFileForm->close();
            break;
        }
    });

    QCOMPARE(m_form->Timer1->isActive(), rerun);
    QTRY_VERIFY(!m_form->Timer1->isActive());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_form->CheckListBox2->items(), rerun ? QStringList({"N"}) : QStringList({"A"}));
}

void TestSetup::altSOpensSetup_data()
{
    QTest::addColumn<int>("focused"); // 0 the MCU list, 1 the result field, 2 the first prefix field

    QTest::newRow("from the MCU list") << 0;
    QTest::newRow("from the result field") << 1;
    QTest::newRow("from a prefix field") << 2;
}

// The Setup menu's key, from wherever the focus is in the main window; no field takes it as text.
void TestSetup::altSOpensSetup()
{
    QFETCH(int, focused);
    startProgram();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The focused column from the data function indexes this array, from 0 to 2.
    QWidget *const targets[] = {m_form->CheckListBox2, m_form->Memo1, m_form->Edit1};
    QWidget *target = targets[focused];
    target->setFocus();
    // The text fields are recorded so the test can show that Alt+S typed nothing into them.
    const QStringList fieldTexts = {m_form->Memo1->toPlainText(), m_form->Edit1->text()};

    bool opened = false;
    // The key press blocks in the editor's modal loop, just as Setup1Click does in runSetup, so
    // the close is queued the same way.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(dialogs::EditFileForm->isVisible());
        opened = true;
        QTest::mouseClick(dialogs::EditFileForm->SluitenButton, Qt::LeftButton);
    });
    QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);

    QVERIFY(opened);
    QVERIFY(!dialogs::EditFileForm->isVisible());
    QCOMPARE(QStringList({m_form->Memo1->toPlainText(), m_form->Edit1->text()}), fieldTexts);
    QVERIFY(m_errors.isEmpty());
}

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
