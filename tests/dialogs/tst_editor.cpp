// SPDX-License-Identifier: MIT
#include "EditorDriver.h"
#include "TestPrefix.h"
#ifndef Q_OS_WIN
#include "SmallDisk.h"
#endif

#include "dialogs/EditfileEnglish.h"
#include "dialogs/Ync_frm_e.h"
#include "platform/Errors.h"
#include "platform/widgets/ErrorBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

using namespace dialogs;
using namespace editordriver;

namespace {

// The four ways resultOfEditFile leaves the editor, chosen per data row in its switch.
enum class Leave { CloseButton, AltC, CloseBox, Escape };

// A Windows-style path; the test prefix maps it to a real path, which host() returns for QFileInfo
// checks and which writeFile and readFile use.
const QString setupPath = QStringLiteral("C:\\Chipsift\\Chipsift.ini");

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test row, so each row gets a fresh prefix, a fresh question window behind
    // the global YNCForm, and an empty error list.
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        m_prefix->makeDir(QStringLiteral("C:\\Chipsift"));
        // The question window is created and assigned to YNCForm before the editor is built, so
        // the global is set before any editor code runs.
        m_question = std::make_unique<TYNCForm>();
        YNCForm = m_question.get();
        m_form = std::make_unique<TEditFileForm>();
        m_errors.clear();
        // Error boxes go into m_errors instead of being shown, so a test can count and read them
        // without a window blocking it.
        platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
        // Discards any questions left over from a previous row, because the list is static and
        // outlives each test.
        takeQuestionsAsked();
    }

    void cleanup()
    {
        // The handler captures this, so it is removed before anything else is torn down.
        platform::setErrorBoxHandler({});
        m_form.reset();
        // The global is cleared before its window is destroyed, so YNCForm never points at a
        // deleted window.
        YNCForm = nullptr;
        m_question.reset();
        m_prefix.reset();
    }

    // Each way of leaving, with or without a Save before, with each answer to the save question.
    void resultOfEditFile_data()
    {
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<bool>("saveFirst");   // type "1", then Save
        QTest::addColumn<bool>("changeAfter"); // type "2" (after the Save, if any)
        QTest::addColumn<int>("answer");       // to the save question; -1 when none may be asked
        // What EditFile returns: in these rows, 1 when the file was written during the session and
        // 2 otherwise, with the close box and Escape rows differing as shown below.
        QTest::addColumn<int>("expected");
        QTest::addColumn<QByteArray>("fileAfter");

        // CR LF endings, so an unsaved file compares equal byte for byte with what was written.
        const QByteArray original = "key=value\r\n";
        const Leave close = Leave::CloseButton;
        const Leave box = Leave::CloseBox;
        QTest::newRow("Close, unchanged") << close << false << false << -1 << 2 << original;
        QTest::newRow("Close, changed, Yes") << close << false << true << 6 << 1 << QByteArray("2key=value\r\n");
        QTest::newRow("Close, changed, No") << close << false << true << 7 << 2 << original;
        QTest::newRow("Close, changed, Escape") << close << false << true << 0 << 2 << original;
        // With the Close button, an earlier Save alone gives 1: "1" is written and nothing is
        // asked, because nothing changed after the Save.
        QTest::newRow("Close, saved") << close << true << false << -1 << 1 << QByteArray("1key=value\r\n");
        QTest::newRow("Close, saved, changed, Yes") << close << true << true << 6 << 1 << QByteArray("12key=value\r\n");
        QTest::newRow("Close, saved, changed, No") << close << true << true << 7 << 1 << QByteArray("1key=value\r\n");
        QTest::newRow("Alt+C, unchanged") << Leave::AltC << false << false << -1 << 2 << original;
        QTest::newRow("Alt+C, changed, Yes") << Leave::AltC << false << true << 6 << 1 << QByteArray("2key=value\r\n");
        QTest::newRow("Alt+C, saved, changed, No")
                << Leave::AltC << true << true << 7 << 1 << QByteArray("1key=value\r\n");
        QTest::newRow("close box, unchanged") << box << false << false << -1 << 2 << original;
        // With the close box, the same earlier Save gives 2; only a Yes to the save question turns
        // the result into 1, as in the rows that answer 6.
        QTest::newRow("close box, saved") << box << true << false << -1 << 2 << QByteArray("1key=value\r\n");
        QTest::newRow("close box, changed, Yes") << box << false << true << 6 << 1 << QByteArray("2key=value\r\n");
        QTest::newRow("close box, saved, changed, Yes")
                << box << true << true << 6 << 1 << QByteArray("12key=value\r\n");
        // No discards "2", so the file holds only what was written before it: the original text,
        // or "1key=value" when a Save came first.
        QTest::newRow("close box, changed, No") << box << false << true << 7 << 2 << original;
        QTest::newRow("close box, saved, changed, No") << box << true << true << 7 << 2 << QByteArray("1key=value\r\n");
        // Escape leaves as the close box does.
        const Leave escape = Leave::Escape;
        QTest::newRow("Escape, unchanged") << escape << false << false << -1 << 2 << original;
        QTest::newRow("Escape, saved") << escape << true << false << -1 << 2 << QByteArray("1key=value\r\n");
        QTest::newRow("Escape, changed, Yes") << escape << false << true << 6 << 1 << QByteArray("2key=value\r\n");
        QTest::newRow("Escape, changed, No") << escape << false << true << 7 << 2 << original;
    }

    void resultOfEditFile()
    {
        QFETCH(Leave, leave);
        QFETCH(bool, saveFirst);
        QFETCH(bool, changeAfter);
        QFETCH(int, answer);
        QFETCH(int, expected);
        QFETCH(QByteArray, fileAfter);
        // Rewritten for every row, so each row starts from the same file.
        m_prefix->writeFile(setupPath, "key=value\r\n");

        const int result = editWith(*m_form, setupPath, true, [&] {
            if (saveFirst) {
                type(*m_form, QStringLiteral("1"));
                QTest::mouseClick(m_form->BewaarButton, Qt::LeftButton);
            }
            if (changeAfter)
                type(*m_form, QStringLiteral("2"));
            // A poll is armed only when the row expects the save question; -1 rows leave the
            // question unanswered.
            if (answer >= 0)
                answerNextQuestion(answer);
            switch (leave) {
            case Leave::CloseButton:
                QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
                break;
            case Leave::AltC:
                // Sent to Memo1, which has the focus; Alt+C reaches the Close button through its
                // mnemonic.
                QTest::keyClick(m_form->Memo1, Qt::Key_C, Qt::AltModifier);
                break;
            case Leave::CloseBox:
                // close() sends the window a close event, as a click on the title bar's close box
                // would.
                m_form->close();
                break;
            case Leave::Escape:
                QTest::keyClick(m_form->Memo1, Qt::Key_Escape);
                break;
            }
        });

        QCOMPARE(result, expected);
        QCOMPARE(m_prefix->readFile(setupPath), fileAfter);
        const QStringList asked = takeQuestionsAsked();
        // Each row that answers sees exactly one question, with this text; the other rows see
        // none.
        QCOMPARE(asked, answer >= 0 ? QStringList{QStringLiteral("File changed. Save?")} : QStringList{});
        QVERIFY(m_errors.isEmpty());
    }

    // Each modal window belongs to the window it was opened from, so the window manager keeps them
    // together: the editor to the window that opens it, the save question to the editor.
    void belongsToTheWindowThatOpensIt()
    {
        // The opener is shown and made active first, so it is the active window when EditFile
        // opens the editor.
        QWidget opener;
        opener.resize(300, 200);
        opener.show();
        QVERIFY(QTest::qWaitForWindowActive(&opener));
        m_prefix->writeFile(setupPath, "a\r\n");
        const QWindow *editorOwner = nullptr;
        editWith(*m_form, setupPath, false, [&] {
            // Read inside whileShown because the transient parent is only looked at while the
            // editor is open.
            editorOwner = m_form->windowHandle()->transientParent();
            if (!QTest::qWaitForWindowActive(m_form.get()))
                qWarning("the editor did not become active");
            type(*m_form, QStringLiteral("x"));
            // No discards the typed "x", so only the one question below is expected.
            answerNextQuestion(7);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(takeQuestionsAsked().size(), 1);
        QCOMPARE(editorOwner, opener.windowHandle());
        // Checked after EditFile returns, when the question window still exists and still belongs
        // to the editor.
        QCOMPARE(YNCForm->windowHandle()->transientParent(), m_form->windowHandle());
    }

    void cancelInSaveQuestionKeepsTheWindowOpenAndRestored()
    {
        m_prefix->writeFile(setupPath, "a\r\n");
        bool openAfterCancel = false;
        bool maximizedBefore = false;
        bool maximizedAfter = true;
        const int result = editWith(*m_form, setupPath, false, [&] {
            // Maximized inside the editor's loop, so the close with Cancel can be seen to restore
            // the window.
            m_form->showMaximized();
            maximizedBefore = m_form->isMaximized();
            type(*m_form, QStringLiteral("x"));
            // The first poll answers Cancel to the question that close() brings up; the second
            // poll is armed only after that, for the question the Close button brings up.
            answerNextQuestion(2);
            m_form->close();
            openAfterCancel = m_form->isVisible();
            maximizedAfter = m_form->isMaximized();
            answerNextQuestion(7);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QVERIFY(maximizedBefore);
        QVERIFY(openAfterCancel);
        QVERIFY(!maximizedAfter);
        QCOMPARE(takeQuestionsAsked().size(), 2);
        // No in the second question gives 2 and leaves the file unchanged.
        QCOMPARE(result, 2);
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray("a\r\n"));
    }

    void createIfMissing_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("created empty") << true;
        QTest::newRow("left missing") << false;
    }

    void createIfMissing()
    {
        QFETCH(bool, create);
        const QString host = m_prefix->host(setupPath);
        // Each value starts opposite to what is expected, so the checks fail if whileShown never
        // runs.
        bool saveShown = true;
        bool printShown = true;
        bool existsWhileShown = !create;
        qint64 sizeWhileShown = -1;
        QString text = QStringLiteral("not read");
        editWith(*m_form, setupPath, create, [&] {
            existsWhileShown = QFileInfo::exists(host);
            // With create set, the file exists while the editor is open and has size 0; the editor
            // does not write any text of its own into it.
            sizeWhileShown = QFileInfo(host).size();
            text = m_form->Memo1->toPlainText();
            saveShown = m_form->BewaarButton->isVisible();
            printShown = m_form->PrintButton->isVisible();
            // Typing shows the Save button, so the click below writes the file even in the row
            // where it was missing.
            type(*m_form, QStringLiteral("k=v"));
            QTest::mouseClick(m_form->BewaarButton, Qt::LeftButton);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(existsWhileShown, create);
        if (create)
            QCOMPARE(sizeWhileShown, 0);
        QCOMPARE(text, QString());
        QVERIFY(!saveShown);
        QVERIFY(!printShown);
        // A Save creates the file in either case.
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray("k=v"));
    }

    void captionHeaderAndPathAreTrimmed()
    {
        // OpenFile is called directly, without showing the window; true asks for the missing file
        // to be created at the trimmed path.
        m_form->OpenFile(QStringLiteral(" \tChipsift  "), QStringLiteral("  Setup\r\n"),
                         QStringLiteral("\t C:\\Chipsift\\Chipsift.ini \n"), true);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Chipsift"));
        // isVisibleTo the form, because the form itself is never shown and isVisible would be
        // false for every child.
        QVERIFY(m_form->Title->isVisibleTo(m_form.get()));
        QCOMPARE(m_form->Title->text(), QStringLiteral("Setup"));
        QVERIFY(QFileInfo::exists(m_prefix->host(setupPath)));

        // A header of only spaces hides the title label.
        m_form->OpenFile(QStringLiteral("Chipsift"), QStringLiteral("   "), setupPath, false);
        QVERIFY(!m_form->Title->isVisibleTo(m_form.get()));
    }

    void saveKeepsTheEncodingAndWritesCrLf_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF breaks") << QByteArray("[PIC]\nmP=C:\\x\n") << QByteArray("[PIC]\r\nmP=C:\\x\r\n");
        QTest::newRow("lone CR breaks") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed, no final break") << QByteArray("a\r\n\nb\rc") << QByteArray("a\r\n\r\nb\r\nc");
        // The literal is split because c, a and f are hex digits and would otherwise run on into
        // the preceding escape.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF"
                                                           "caf\xC3\xA9\n")
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "caf\xC3\xA9\r\n");
        // An explicit length is needed because the data holds zero bytes, which would end a plain
        // C string: 6 bytes loaded, 8 saved after the added CR.
        QTest::newRow("UTF-16 LE with its mark") << QByteArray("\xFF\xFE"
                                                               "a\0\n\0",
                                                               6)
                                                 << QByteArray("\xFF\xFE"
                                                               "a\0\r\0\n\0",
                                                               8);
        QTest::newRow("UTF-16 BE with its mark") << QByteArray("\xFE\xFF"
                                                               "\0a\0\n",
                                                               6)
                                                 << QByteArray("\xFE\xFF"
                                                               "\0a\0\r\0\n",
                                                               8);
        QTest::newRow("ANSI without a mark") << QByteArray("caf\xE9\n") << QByteArray("caf\xE9\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    // Calling BewaarButtonClick directly writes the loaded text with no edit, so each row shows
    // only how reading and writing change the bytes.
    void saveKeepsTheEncodingAndWritesCrLf()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, saved);
        m_prefix->writeFile(setupPath, loaded);
        // The window is never shown; OpenFile alone loads the text the save then writes.
        m_form->OpenFile(QStringLiteral("Chipsift"), QString(), setupPath, false);
        m_form->BewaarButtonClick();
        QCOMPARE(m_prefix->readFile(setupPath), saved);
    }

    void buttonsFollowTheText()
    {
        m_prefix->writeFile(setupPath, "a=1\r\n");
        // Each flag starts at the value opposite to the one checked after EditFile returns.
        bool saveAtOpen = true, printAtOpen = false, findAtOpen = false, nextAtOpen = true;
        bool saveAfterTyping = false, saveAfterSave = true;
        editWith(*m_form, setupPath, false, [&] {
            saveAtOpen = m_form->BewaarButton->isVisible();
            printAtOpen = m_form->PrintButton->isVisible();
            findAtOpen = m_form->FindButton->isVisible() && m_form->FindButton->isEnabled();
            nextAtOpen = m_form->FindNextButton->isVisible();
            type(*m_form, QStringLiteral("#"));
            saveAfterTyping = m_form->BewaarButton->isVisible();
            // Alt+S reaches Save through its mnemonic, which clicks a moment later, hence the
            // polling check below.
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::AltModifier);
            // A mnemonic clicks its button a moment after the key.
            QTRY_VERIFY(m_prefix->readFile(setupPath).startsWith('#'));
            saveAfterSave = m_form->BewaarButton->isVisible();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QVERIFY(!saveAtOpen);
        QVERIFY(printAtOpen);
        QVERIFY(findAtOpen);
        QVERIFY(!nextAtOpen);
        QVERIFY(saveAfterTyping);
        QVERIFY(!saveAfterSave);
        // The typed "#" lands at the caret, at the start of the text, and the save keeps the CR LF
        // ending.
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray("#a=1\r\n"));
    }

    void ctrlSSavesOnlyAChangedText()
    {
        m_prefix->writeFile(setupPath, "a=1\r\n");
        QByteArray afterUnchangedCtrlS;
        const int result = editWith(*m_form, setupPath, false, [&] {
            // The file changes behind the editor while it is open, so a write by the next Ctrl+S
            // would show in the file.
            m_prefix->writeFile(setupPath, "changed elsewhere\r\n");
            // With the text unchanged, Ctrl+S writes nothing and the file keeps the outside
            // change.
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::ControlModifier);
            afterUnchangedCtrlS = m_prefix->readFile(setupPath);
            type(*m_form, QStringLiteral("b"));
            // Now the text has changed, so Ctrl+S writes the editor's text over the outside
            // change, giving "ba=1" and result 1.
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(afterUnchangedCtrlS, QByteArray("changed elsewhere\r\n"));
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray("ba=1\r\n"));
        QCOMPARE(result, 1);
        // The key combination adds no character of its own to the text.
        QVERIFY(!m_form->Memo1->toPlainText().contains(QChar(19)));
    }

    // Alt+letter clicks a visible, enabled button with that mnemonic; otherwise it does nothing.
    void altLetterWithoutItsButtonTypesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("findNextDisabled"); // a search for "zz" that found nothing
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<Qt::Key>("key");

        QTest::newRow("Alt+S, text unchanged (Save hidden)") << QByteArray("a=1\r\n") << false << false << Qt::Key_S;
        QTest::newRow("Alt+N, Find Next disabled") << QByteArray("a=1\r\n") << true << false << Qt::Key_N;
        QTest::newRow("Alt+P, empty text (Print hidden)") << QByteArray() << false << false << Qt::Key_P;
        QTest::newRow("Alt+Q, text selected") << QByteArray("a=1\r\n") << false << true << Qt::Key_Q;
        QTest::newRow("Alt+S, text selected") << QByteArray("a=1\r\n") << false << true << Qt::Key_S;
    }

    void altLetterWithoutItsButtonTypesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, findNextDisabled);
        QFETCH(bool, selectAll);
        QFETCH(Qt::Key, key);
        m_prefix->writeFile(setupPath, file);
        QString textBefore, textAfter;
        bool modifiedAfter = true;
        QStringList pressed;
        const int result = editWith(*m_form, setupPath, false, [&] {
            if (findNextDisabled) {
                // Armed before FindButtonClick opens the Search dialog, so "zz" is entered and
                // accepted inside that dialog's loop.
                answerNextSearch(QStringLiteral("zz"));
                m_form->FindButtonClick();
                // Find Next after a search that found nothing, the state this row's flag stands
                // for.
                m_form->FindNextButtonClick();
            }
            if (selectAll)
                m_form->Memo1->selectAll();
            textBefore = m_form->Memo1->toPlainText();
            QTest::keyClick(m_form->Memo1, key, Qt::AltModifier);
            // A mnemonic presses its button at once and clicks it when the press ends: with no button
            // down, nothing more comes of the key.
            for (const QAbstractButton *button : m_form->findChildren<QAbstractButton *>())
                if (button->isDown())
                    pressed.append(button->text());
            textAfter = m_form->Memo1->toPlainText();
            modifiedAfter = m_form->Memo1->document()->isModified();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(pressed, QStringList());
        QCOMPARE(textAfter, textBefore);
        QVERIFY(!modifiedAfter);
        // Nothing changed and nothing was saved, so Close returns 2 with no question and the file
        // keeps its bytes.
        QCOMPARE(result, 2);
        QCOMPARE(m_prefix->readFile(setupPath), file);
        QVERIFY(takeQuestionsAsked().isEmpty());
    }

    void ctrlCCopiesAndKeepsTheWindowOpen()
    {
        m_prefix->writeFile(setupPath, "copy me\r\n");
        bool openAfterCtrlC = false;
        QString clipboardText;
        editWith(*m_form, setupPath, false, [&] {
            QTextCursor cursor = m_form->Memo1->textCursor();
            cursor.setPosition(0);
            // The selection covers positions 0 to 4, the word "copy".
            cursor.setPosition(4, QTextCursor::KeepAnchor);
            m_form->Memo1->setTextCursor(cursor);
            QTest::keyClick(m_form->Memo1, Qt::Key_C, Qt::ControlModifier);
            openAfterCtrlC = m_form->isVisible();
            clipboardText = QGuiApplication::clipboard()->text();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QVERIFY(openAfterCtrlC);
        QCOMPARE(clipboardText, QStringLiteral("copy"));
        // The text stays as loaded, with its CR LF shown as a single line break, so Ctrl+C neither
        // cut nor closed.
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("copy me\n"));
    }

    // Cancel in the save question that Escape brings keeps the window open with its text.
    void escapeAsksAndCancelKeepsTheEditorOpen()
    {
        m_prefix->writeFile(setupPath, "a\r\n");
        bool openAfterEscape = false;
        const int result = editWith(*m_form, setupPath, false, [&] {
            type(*m_form, QStringLiteral("b"));
            // Cancel to the question Escape brings up; the second poll, armed after this one,
            // answers No to the Close button's question.
            answerNextQuestion(2);
            QTest::keyClick(m_form->Memo1, Qt::Key_Escape);
            openAfterEscape = m_form->isVisible();
            answerNextQuestion(7);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QVERIFY(openAfterEscape);
        QCOMPARE(takeQuestionsAsked(), QStringList({"File changed. Save?", "File changed. Save?"}));
        QCOMPARE(result, 2);
        // After No the file keeps its bytes and the result is 2.
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray("a\r\n"));
    }

    void frameIsCentredOnTheScreen()
    {
        m_prefix->writeFile(setupPath, "a\r\n");
        QRect frame, area;
        editWith(*m_form, setupPath, false, [&] {
            frame = m_form->frameGeometry();
            area = m_form->screen()->availableGeometry();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        // frameGeometry includes the title bar and borders, so a frame taller than the widget
        // shows that the frame itself is what gets centred.
        QVERIFY(frame.height() > m_form->height()); // the frame counts, not only the client area
        QCOMPARE(frame.center(), area.center());
    }

    void buttonsKeepTheirDistanceFromTheRightEdge()
    {
        m_prefix->writeFile(setupPath, "a\r\n");
        QRect closeAtDesign, findAtDesign, closeWider, findWider;
        QRect memoAtDesign;
        editWith(*m_form, setupPath, false, [&] {
            memoAtDesign = m_form->Memo1->geometry();
            closeAtDesign = m_form->SluitenButton->geometry();
            findAtDesign = m_form->FindButton->geometry();
            // Widening to 811 moves Close from x 512 to 712 and Find from x 24 to 224, both by the
            // same 200 pixels, so each keeps its distance from the right edge.
            m_form->resize(811, 415);
            closeWider = m_form->SluitenButton->geometry();
            findWider = m_form->FindButton->geometry();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        // The design geometry, measured before the resize; only the x positions change afterwards.
        QCOMPARE(memoAtDesign, QRect(0, 17, 611, 357));
        QCOMPARE(closeAtDesign, QRect(512, 8, 89, 25));
        QCOMPARE(findAtDesign, QRect(24, 8, 81, 25));
        QCOMPARE(closeWider, QRect(712, 8, 89, 25));
        QCOMPARE(findWider, QRect(224, 8, 81, 25));
    }

    void failedSaveKeepsTheChangeAndTheWindow()
    {
        // A path whose folder does not exist, so every save fails.
        const QString unreachable = QStringLiteral("C:\\Nowhere\\Chipsift.ini");
        bool saveShownAfterFailure = false;
        bool openAfterFailedYes = false;
        QStringList errorsAfterSave;
        const int result = editWith(*m_form, unreachable, false, [&] {
            type(*m_form, QStringLiteral("k=v"));
            QTest::mouseClick(m_form->BewaarButton, Qt::LeftButton);
            // Copied right after the Save, so the second error, from the Yes below, does not count
            // here.
            errorsAfterSave = m_errors;
            saveShownAfterFailure = m_form->BewaarButton->isVisible();
            // Yes tries to save again and fails again, so the window stays open with its text.
            answerNextQuestion(6);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
            openAfterFailedYes = m_form->isVisible();
            // No then closes the window without writing.
            answerNextQuestion(7);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(errorsAfterSave.size(), 1);
        QVERIFY2(errorsAfterSave.first().startsWith(
                         QStringLiteral("Cannot create file \"C:\\Nowhere\\Chipsift.ini\". ")),
                 qPrintable(errorsAfterSave.first()));
        QVERIFY(saveShownAfterFailure);
        QVERIFY(openAfterFailedYes);
        // Two errors in all: one from the Save button and one from the Yes.
        QCOMPARE(m_errors.size(), 2);
        // The failed Save left the Close button's result at 2.
        QCOMPARE(result, 2);
        // The text typed before the failed saves is still in the editor after it closes.
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("k=v"));
    }

    // Typing a letter, deleting it and pressing Ctrl+S writes the file back as it was: what follows a
    // NUL included, and the characters the text control cannot hold as themselves.
    void unchangedTextSavesEveryByte_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("NUL in a line, sections after it")
                << QByteArray("[TypeSelection]\r\nValue=1\0junk\r\n[PIC]\r\nmC=D:\\Custom\\Defs\r\n", 53);
        QTest::newRow("NULs in a row, at the end") << QByteArray("a=1\r\n\0\0\0", 8);
        QTest::newRow("NUL first") << QByteArray("\0[PIC]\r\n", 8);
        // Row name notwithstanding, every row is checked the same way: load, type and delete a
        // letter, save, and compare the bytes.
        QTest::newRow("UTF-8: NUL and the characters Qt takes for breaks") << QByteArray("\xEF\xBB\xBF"
                                                                                         "a\xE2\x80\xA8"
                                                                                         "b\xE2\x80\xA9"
                                                                                         "c\xEF\xB7\x90"
                                                                                         "d\xEF\xB7\x91"
                                                                                         "e\0f\r\n",
                                                                                         24);
        QTest::newRow("UTF-16 LE with a NUL") << QByteArray("\xFF\xFE"
                                                            "a\0\0\0b\0\r\0\n\0",
                                                            12);
    }

    void unchangedTextSavesEveryByte()
    {
        QFETCH(QByteArray, file);
        m_prefix->writeFile(setupPath, file);
        const int result = editWith(*m_form, setupPath, false, [&] {
            // Typing and deleting a letter leaves the text as it was but marks it modified, so the
            // Ctrl+S below writes.
            type(*m_form, QStringLiteral("x"));
            QTest::keyClick(m_form->Memo1, Qt::Key_Backspace);
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        // The modified flag made Ctrl+S write, so the result is 1 even though the bytes match the
        // original.
        QCOMPARE(result, 1);
        QCOMPARE(m_prefix->readFile(setupPath), file);
    }

    // A NUL shows as "␀", and what follows it shows too; an edited text writes it back as a NUL.
    void nulIsShownAndWrittenBack()
    {
        // 27 bytes, two of them zeros: one inside a line and one at the very end.
        m_prefix->writeFile(setupPath, QByteArray("[PIC]\r\nmC=a\0b\r\n[Paths]\r\nx=\0", 27));
        QString shown;
        editWith(*m_form, setupPath, false, [&] {
            shown = m_form->Memo1->toPlainText();
            type(*m_form, QStringLiteral(";"));
            // Typed right after a stand-in, a letter is a letter.
            QTest::keyClick(m_form->Memo1, Qt::Key_End, Qt::ControlModifier);
            type(*m_form, QStringLiteral("z"));
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral(u"[PIC]\nmC=a\u2400b\n[Paths]\nx=\u2400"));
        // 29 bytes: the 27 loaded plus ";" and "z", with each shown "␀" written back as a zero
        // byte.
        QCOMPARE(m_prefix->readFile(setupPath), QByteArray(";[PIC]\r\nmC=a\0b\r\n[Paths]\r\nx=\0z", 29));
    }

    // Only CR LF, CR and LF are line breaks: the other characters an edited text holds are written
    // as themselves.
    void nonBreakingCharactersWrittenAsThemselves_data()
    {
        QTest::addColumn<QString>("character");
        QTest::newRow("U+2028 line separator") << QStringLiteral(u"\u2028");
        QTest::newRow("U+2029 paragraph separator") << QStringLiteral(u"\u2029");
        QTest::newRow("U+FDD0") << QStringLiteral(u"\uFDD0");
        QTest::newRow("U+FDD1") << QStringLiteral(u"\uFDD1");
        QTest::newRow("U+0085 next line") << QStringLiteral(u"\u0085");
    }

    void nonBreakingCharactersWrittenAsThemselves()
    {
        QFETCH(QString, character);
        const QByteArray mark("\xEF\xBB\xBF");
        // The file starts with the same mark as the UTF-8 row and holds the character twice:
        // inside the first line and after its CR LF.
        m_prefix->writeFile(setupPath,
                            mark + (QStringLiteral("a") + character + QStringLiteral("b\r\n") + character).toUtf8());
        int lines = 0;
        editWith(*m_form, setupPath, false, [&] {
            // Two blocks means only the CR LF broke the line; the character inside the first line
            // did not.
            lines = m_form->Memo1->document()->blockCount();
            type(*m_form, QStringLiteral("#"));
            QTest::keyClick(m_form->Memo1, Qt::Key_S, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        QCOMPARE(lines, 2);
        // Apart from the typed "#", the saved bytes match the loaded ones, with both copies of the
        // character kept.
        QCOMPARE(m_prefix->readFile(setupPath),
                 mark + (QStringLiteral("#a") + character + QStringLiteral("b\r\n") + character).toUtf8());
    }

    // On a full disk Save keeps the old file, reports the system's reason and leaves Save shown.
    void fullDiskKeepsTheFileAndTheChange()
    {
#ifdef Q_OS_WIN
        QSKIP("a small disk of the test's own is a Linux tmpfs");
#else
        // The small file system is mounted on the host folder that C:\Chipsift maps to, so the
        // save lands on it.
        SmallDisk disk(m_prefix->host(QStringLiteral("C:\\Chipsift")));
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here (this takes root)");
        const QByteArray before("[TypeSelection]\r\nValue=1\r\n");
        m_prefix->writeFile(setupPath, before);
        // Filled only after the original file is written, so the file exists and the save has no
        // room.
        disk.fill();
        bool saveShownAfterFailure = false;
        editWith(*m_form, setupPath, false, [&] {
            type(*m_form, QStringLiteral("k=v"));
            QTest::mouseClick(m_form->BewaarButton, Qt::LeftButton);
            saveShownAfterFailure = m_form->BewaarButton->isVisible();
            answerNextQuestion(7);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        // The single error names the path as the test knows it, followed by the system's message.
        QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot create file \"C:\\Chipsift\\Chipsift.ini\". "
                                                      "There is not enough space on the disk.")});
        QVERIFY(saveShownAfterFailure);
        QCOMPARE(m_prefix->readFile(setupPath), before);
#endif
    }

    void missingFolderWithCreateIfMissingPassesTheErrorOn()
    {
        bool thrown = false;
        try {
            // Called directly rather than through editWith, because the error ends EditFile before
            // any window is shown.
            m_form->EditFile(QStringLiteral("Chipsift"), QString(), QStringLiteral("C:\\Nowhere\\x.ini"), true);
        } catch (const platform::Error &error) {
            thrown = error.message().startsWith(QStringLiteral("Cannot create file \"C:\\Nowhere\\x.ini\". "));
        }
        QVERIFY(thrown);
        // The form was never shown, because creating the file failed first.
        QVERIFY(!m_form->isVisible());
    }

private:
    // Optional so that init can build a fresh prefix for each row and cleanup can destroy it.
    std::optional<TestPrefix> m_prefix;
    // Owns the question window that YNCForm points to while a test runs.
    std::unique_ptr<TYNCForm> m_question;
    std::unique_ptr<TEditFileForm> m_form;
    // Filled by the error box handler set in init.
    QStringList m_errors;
};

// QTEST_MAIN supplies main and creates the application the widgets need; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
