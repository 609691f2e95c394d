// SPDX-License-Identifier: MIT
#include "EditorDriver.h"

#include "dialogs/EditfileEnglish.h"
#include "dialogs/Ync_frm_e.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace editordriver {

namespace {

// Filled by answerNextQuestion, which appends the text of each question it answers, and emptied by
// takeQuestionsAsked; as a function-local static it is built on first use.
QStringList &questionsAsked()
{
    static QStringList questions;
    return questions;
}

// Closes the innermost modal window; the editor loses its changes first so it closes at once.
void closeInnermostModal(dialogs::TEditFileForm &form)
{
    // Only the innermost window is closed on each tick, so a question open over the editor closes
    // first and the editor closes on the next tick.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == &form) {
        form.Memo1->document()->setModified(false);
        form.done(-1);
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->done(-1);
    }
}

} // namespace

int editWith(dialogs::TEditFileForm &form, const QString &path, bool createIfMissing,
             const std::function<void()> &whileShown)
{
    // Keys reach mnemonics only in the active window.
    QTimer::singleShot(0, &form, [&form, whileShown] {
        // The zero-delay timer fires only once EditFile's modal loop is running; if the wait
        // fails, whileShown still runs and the test's own checks report the outcome.
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the editor did not become active");
        whileShown();
    });
    // This timer is not single-shot, so it fires every ten seconds until EditFile returns and this
    // local timer is destroyed.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &form, [&form] { closeInnermostModal(form); });
    watchdog.start(10000);
    return form.EditFile(QStringLiteral("Chipsift"), QStringLiteral("Setup"), path, createIfMissing);
}

void answerNextQuestion(int answer)
{
    // A mnemonic clicks its button a moment after the key, so wait for the question to appear.
    auto *poll = new QTimer(dialogs::YNCForm);
    // With YNCForm as the context object, the connection ends if that window is destroyed; each
    // tick before the question shows returns at once.
    QObject::connect(poll, &QTimer::timeout, dialogs::YNCForm, [poll, answer] {
        if (!dialogs::YNCForm->isVisible())
            return;
        poll->stop();
        // deleteLater rather than delete, because the timer is still emitting the signal that runs
        // this lambda.
        poll->deleteLater();
        questionsAsked().append(dialogs::YNCForm->Mededeling->text());
        switch (answer) {
        case 6:
            QTest::mouseClick(dialogs::YNCForm->BitBtn1, Qt::LeftButton);
            break;
        case 7:
            QTest::mouseClick(dialogs::YNCForm->BitBtn2, Qt::LeftButton);
            break;
        case 2:
            QTest::mouseClick(dialogs::YNCForm->BitBtn3, Qt::LeftButton);
            break;
        // Any answer other than 6, 7 or 2, such as 0, sends Escape to the question's focused
        // child.
        default:
            QTest::keyClick(dialogs::YNCForm->focusWidget(), Qt::Key_Escape);
            break;
        }
    });
    poll->start(5);
}

QStringList takeQuestionsAsked()
{
    // std::exchange leaves an empty list in place and returns the old one, so a second call in a
    // row returns an empty list.
    return std::exchange(questionsAsked(), {});
}

void answerNextSearch(const std::optional<QString> &entry)
{
    // Armed before the code that opens the Search dialog; the zero-delay timer fires inside that
    // dialog's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, [entry] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return; // no Search dialog: the test's own checks fail
        if (entry) {
            dialog->setTextValue(*entry);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

void type(dialogs::TEditFileForm &form, const QString &text)
{
    // keyClicks sends a press and a release for each character, so the editor's key handling and
    // modified flag react as they would to real typing.
    QTest::keyClicks(form.Memo1, text);
}

} // namespace editordriver
