// SPDX-License-Identifier: MIT
#include "EditorDriver.h"
#include "TestPrefix.h"

#include "dialogs/EditfileEnglish.h"
#include "dialogs/Ync_frm_e.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace dialogs;
using namespace editordriver;

namespace {

// Every test writes its content to this path and opens it in the form.
const QString filePath = QStringLiteral("C:\\text.txt");

} // namespace

class TestEditorSearch : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        m_form = std::make_unique<TEditFileForm>();
    }

    void cleanup()
    {
        m_form.reset();
        m_prefix.reset();
    }

    // Columns: the file's bytes, the text entered in the search dialog, and the expected selection
    // start and length; offsets count every line break as two characters, whatever the file uses.
    void findSelectsTheFirstMatch_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("letter case ignored") << QByteArray("xxABCxx") << "abc" << 2 << 3;
        // "cd" begins after a, b and the two-character break, at offset 4.
        QTest::newRow("line break counts two") << QByteArray("ab\r\ncd") << "cd" << 4 << 2;
        // The file uses LF breaks, yet each still counts two, so "ef" begins at 2+2+2+2 = 8.
        QTest::newRow("LF file counts two as well") << QByteArray("ab\ncd\nef") << "EF" << 8 << 2;
        QTest::newRow("first of several") << QByteArray("one\r\ntwo\r\none") << "ONE" << 0 << 3;
        // Not found: the caret goes to where the selection (2..4) began.
        QTest::newRow("accented letter keeps its case")
                << QByteArray("caf\xC3\xA9 x") << QString::fromUtf8("CAF\u00c9") << 2 << 0;
        // Nothing matches, so the selection collapses to 2, the start of the selection that
        // select(2, 4) made.
        QTest::newRow("not found") << QByteArray("ab\r\ncd") << "zz" << 2 << 0;
    }

    void findSelectsTheFirstMatch()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, search);
        QFETCH(int, start);
        QFETCH(int, length);
        // The offsets in the rows count from the first byte of the row's own text, not from these
        // three leading bytes.
        m_prefix->writeFile(filePath, QByteArray("\xEF\xBB\xBF") + file);
        m_form->OpenFile(QStringLiteral("t"), QString(), filePath, false);
        // Selects positions 2 to 6 first, which sets where the caret lands when nothing is found.
        select(2, 4);

        // Sets the reply for the search dialog that FindButtonClick opens; the tests below pass
        // std::nullopt to cancel it.
        answerNextSearch(search);
        m_form->FindButtonClick();

        QCOMPARE(m_form->selectionStart(), start);
        QCOMPARE(m_form->selectionLength(), length);
        // After any non-empty entry, found or not, Find Next is both enabled and visible.
        QVERIFY(m_form->FindNextButton->isEnabled());
        QVERIFY(m_form->FindNextButton->isVisibleTo(m_form.get()));
    }

    void findNextResumesAfterTheSelection()
    {
        open("aaaa");
        answerNextSearch(QStringLiteral("aa"));
        m_form->FindButtonClick();
        // In "aaaa" the first "aa" is 0..2.
        QCOMPARE(selection(), qMakePair(0, 2));

        m_form->FindNextButtonClick();
        // Find Next resumes at the end of the selection, so matches do not overlap: the second
        // starts at 2, not at 1.
        QCOMPARE(selection(), qMakePair(2, 2));

        m_form->FindNextButtonClick();
        // There is no match after offset 4, so the selection collapses to its start at 2 and Find
        // Next is disabled but still shown.
        QCOMPARE(selection(), qMakePair(2, 0));
        QVERIFY(!m_form->FindNextButton->isEnabled());
        QVERIFY(m_form->FindNextButton->isVisibleTo(m_form.get()));

        // Ctrl+N tests visibility only and resumes at the caret.
        QTest::keyClick(m_form->Memo1, Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N searches from the caret at 2 and selects 2..4 again, even though Find Next is
        // disabled.
        QCOMPARE(selection(), qMakePair(2, 2));
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("aaaa"));
    }

    void findNextDoesNotWrapAround()
    {
        // "ab" occurs at 0 and 3.
        open("ab ab");
        answerNextSearch(QStringLiteral("ab"));
        m_form->FindButtonClick();
        m_form->FindNextButtonClick();
        QCOMPARE(selection(), qMakePair(3, 2));
        m_form->FindNextButtonClick();
        // After the last match the search does not restart at 0; the caret stays at 3 with nothing
        // selected.
        QCOMPARE(selection(), qMakePair(3, 0));
        QVERIFY(!m_form->FindNextButton->isEnabled());
    }

    void cancelRepeatsTheOldSearchFromTheStart()
    {
        // With two-character breaks the two "cd" start at 4 and 8.
        open("ab\r\ncd\r\ncd");
        answerNextSearch(QStringLiteral("cd"));
        m_form->FindButtonClick();
        m_form->FindNextButtonClick();
        QCOMPARE(selection(), qMakePair(8, 2));

        answerNextSearch(std::nullopt);
        // Cancelling repeats the previous "cd" search from the start of the text, so it selects
        // 4..6 instead of staying at 8.
        m_form->FindButtonClick();
        QCOMPARE(selection(), qMakePair(4, 2));
    }

    void cancelWithoutAnEarlierSearchOnlyEnablesFindNext()
    {
        open("abc");
        select(1, 1);
        answerNextSearch(std::nullopt);
        // With no earlier search, cancelling leaves the 1..2 selection as it was; Find Next
        // becomes enabled but stays hidden.
        m_form->FindButtonClick();
        QCOMPARE(selection(), qMakePair(1, 1));
        QVERIFY(m_form->FindNextButton->isEnabled());
        QVERIFY(!m_form->FindNextButton->isVisibleTo(m_form.get()));
    }

    void emptyEntryHidesFindNext()
    {
        open("abc");
        answerNextSearch(QStringLiteral("b"));
        m_form->FindButtonClick();
        QVERIFY(m_form->FindNextButton->isVisibleTo(m_form.get()));

        select(0, 0);
        // An empty QString is an accepted but empty entry, unlike std::nullopt, which cancels.
        answerNextSearch(QString());
        m_form->FindButtonClick();
        QVERIFY(!m_form->FindNextButton->isVisibleTo(m_form.get()));
        QCOMPARE(selection(), qMakePair(0, 0));
        // Ctrl+N is inactive while Find Next is hidden.
        QTest::keyClick(m_form->Memo1, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(selection(), qMakePair(0, 0));
    }

    void theSearchDialog()
    {
        open("abc");
        answerNextSearch(QStringLiteral("b"));
        m_form->FindButtonClick();

        QString title = QStringLiteral("unset");
        QString prompt = QStringLiteral("unset");
        QString initial;
        int maxLength = 0;
        // The zero-delay timer fires inside the dialog's modal loop opened by the key click; it
        // reads the settings and rejects the dialog so the click returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            prompt = dialog->labelText();
            initial = dialog->textValue();
            // Takes the dialog's first line edit; its maxLength limits the search text.
            maxLength = dialog->findChild<QLineEdit *>()->maxLength();
            dialog->reject();
        });
        // Ctrl+F opens it too.
        QTest::keyClick(m_form->Memo1, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("Search"));
        QCOMPARE(prompt, QString());
        // The dialog opens with the previous search text.
        QCOMPARE(initial, QStringLiteral("b"));
        QCOMPARE(maxLength, 255);
        // Rejecting after an earlier search repeats it from the start, so "b" at 1 is selected
        // again.
        QCOMPARE(selection(), qMakePair(1, 1));
    }

    void searchAndFindNextStateCarryOverToTheNextOpening()
    {
        // YNCForm points at this local question form for both editWith sessions and is cleared
        // afterwards.
        TYNCForm question;
        YNCForm = &question;
        m_prefix->writeFile(filePath, "xyxy");
        editWith(*m_form, filePath, false, [&] {
            answerNextSearch(QStringLiteral("xy"));
            QTest::keyClick(m_form->Memo1, Qt::Key_F, Qt::ControlModifier);
            // In "xyxy", Ctrl+F selects 0..2, the first Ctrl+N selects 2..4, and the second finds
            // nothing and disables Find Next.
            QTest::keyClick(m_form->Memo1, Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(m_form->Memo1, Qt::Key_N, Qt::ControlModifier);
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        bool nextVisible = false;
        bool nextEnabled = true;
        editWith(*m_form, filePath, false, [&] {
            nextVisible = m_form->FindNextButton->isVisible();
            nextEnabled = m_form->FindNextButton->isEnabled();
            QTest::mouseClick(m_form->SluitenButton, Qt::LeftButton);
        });
        YNCForm = nullptr;
        QVERIFY(nextVisible);
        // The second opening of the same form keeps Find Next shown but disabled, as the first
        // session left it.
        QVERIFY(!nextEnabled);
    }

private:
    void open(const QByteArray &content)
    {
        m_prefix->writeFile(filePath, content);
        m_form->OpenFile(QStringLiteral("t"), QString(), filePath, false);
    }

    // The anchor goes at position and the caret at position+length, so selectionStart is position.
    void select(int position, int length)
    {
        QTextCursor cursor = m_form->Memo1->textCursor();
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        m_form->Memo1->setTextCursor(cursor);
    }

    QPair<int, int> selection() const { return {int(m_form->selectionStart()), int(m_form->selectionLength())}; }

    std::optional<TestPrefix> m_prefix;
    std::unique_ptr<TEditFileForm> m_form;
};

QTEST_MAIN(TestEditorSearch)
#include "tst_editorsearch.moc"
