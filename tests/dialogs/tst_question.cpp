// SPDX-License-Identifier: MIT
#include "dialogs/Ync_frm_e.h"
#include "platform/widgets/WineFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace dialogs;

namespace {

// The ways the question window can be answered; everyWayOfAnswering pairs each with its expected
// result.
enum class Answer { ClickYes, AltY, Enter, ClickNo, AltN, Escape, ClickCancel, CloseBox, EnterOnCancel };

// Keys go to whichever widget has focus in the question window, as a real key press would.
QWidget *focused()
{
    return YNCForm->focusWidget();
}

// Must run while the window is shown, inside Ask's modal loop.
void give(Answer answer)
{
    switch (answer) {
    case Answer::ClickYes:
        QTest::mouseClick(YNCForm->BitBtn1, Qt::LeftButton);
        break;
    case Answer::AltY:
        QTest::keyClick(focused(), Qt::Key_Y, Qt::AltModifier);
        break;
    case Answer::Enter:
        QTest::keyClick(focused(), Qt::Key_Return);
        break;
    case Answer::ClickNo:
        QTest::mouseClick(YNCForm->BitBtn2, Qt::LeftButton);
        break;
    case Answer::AltN:
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        break;
    case Answer::Escape:
        QTest::keyClick(focused(), Qt::Key_Escape);
        break;
    case Answer::ClickCancel:
        QTest::mouseClick(YNCForm->BitBtn3, Qt::LeftButton);
        break;
    case Answer::CloseBox:
        YNCForm->close();
        break;
    case Answer::EnterOnCancel:
        // From the opening focus on Yes, two Tabs reach Cancel; the QCOMPARE checks this before
        // Enter is pressed.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClick(focused(), Qt::Key_Tab);
        // On failure the QCOMPARE returns early and leaves the window open, and askWith's watchdog
        // then closes it.
        QCOMPARE(focused(), YNCForm->BitBtn3);
        QTest::keyClick(focused(), Qt::Key_Return);
        break;
    }
}

// Asks while `whileShown` runs inside the modal window; a window left open is closed with -1 so the
// test fails instead of hanging.
quint16 askWith(const QString &question, const std::function<void()> &whileShown)
{
    // Keys reach mnemonics only in the active window.
    QTimer::singleShot(0, YNCForm, [whileShown] {
        // If the window never becomes active, the test goes on with a warning, and mnemonic keys
        // may then miss.
        if (!QTest::qWaitForWindowActive(YNCForm))
            qWarning("the question window did not become active");
        whileShown();
    });
    // The watchdog lives on the stack, so it is gone once askWith returns and cannot end a later
    // question.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, YNCForm, [] {
        if (YNCForm->isVisible())
            YNCForm->done(-1);
    });
    // After 10 seconds a window still shown is ended with -1.
    watchdog.start(10000);
    // Both timers fire within the modal loop that Ask runs.
    return Ask(question);
}

} // namespace

class TestQuestion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Adds the same fonts as the program, so the font checks see the same families.
        platform::addWineFonts(); // as the program does
        // One form serves every test, so its state carries over between showings, which
        // yesIsFocusedAtEveryShowing depends on.
        m_form = std::make_unique<TYNCForm>();
        YNCForm = m_form.get();
    }

    void cleanupTestCase()
    {
        YNCForm = nullptr;
        m_form.reset();
    }

    void everyWayOfAnswering_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("expected");
        // Every Yes answer gives 6, every No answer 7 and every Cancel answer 2.
        QTest::newRow("click Yes") << Answer::ClickYes << 6;
        QTest::newRow("Alt+Y") << Answer::AltY << 6;
        QTest::newRow("Enter on the opening focus") << Answer::Enter << 6;
        QTest::newRow("click No") << Answer::ClickNo << 7;
        QTest::newRow("Alt+N") << Answer::AltN << 7;
        // Escape counts as No, not as Cancel.
        QTest::newRow("Escape") << Answer::Escape << 7;
        QTest::newRow("click Cancel") << Answer::ClickCancel << 2;
        // Closing the window counts as Cancel.
        QTest::newRow("close box") << Answer::CloseBox << 2;
        QTest::newRow("Enter on Cancel") << Answer::EnterOnCancel << 2;
    }

    void everyWayOfAnswering()
    {
        QFETCH(Answer, answer);
        QFETCH(int, expected);
        QString shownQuestion;
        const quint16 result = askWith(QStringLiteral("File changed. Save?"), [&] {
            shownQuestion = YNCForm->Mededeling->text();
            give(answer);
        });
        QCOMPARE(shownQuestion, QStringLiteral("File changed. Save?"));
        QCOMPARE(int(result), expected);
        QVERIFY(!YNCForm->isVisible());
    }

    void yesIsFocusedAtEveryShowing()
    {
        QWidget *focusAtFirst = nullptr;
        const quint16 first = askWith(QStringLiteral("First?"), [&] {
            focusAtFirst = focused();
            // The first showing ends with focus on Cancel, so the second checks that focus returns
            // to Yes instead of staying where it was left.
            give(Answer::EnterOnCancel);
        });
        QCOMPARE(int(first), 2);
        QCOMPARE(focusAtFirst, YNCForm->BitBtn1);

        QWidget *focusAtSecond = nullptr;
        bool yesIsDefault = false;
        const quint16 second = askWith(QStringLiteral("Second?"), [&] {
            focusAtSecond = focused();
            yesIsDefault = YNCForm->BitBtn1->isDefault();
            give(Answer::Enter);
        });
        QCOMPARE(focusAtSecond, YNCForm->BitBtn1);
        QVERIFY(yesIsDefault);
        QCOMPARE(int(second), 6);
    }

    void looksAsDesigned()
    {
        QCOMPARE(YNCForm->windowTitle(), QStringLiteral("Question"));
        // Equal minimum and maximum sizes fix the window at 366 by 93.
        QCOMPARE(YNCForm->minimumSize(), QSize(366, 93));
        QCOMPARE(YNCForm->maximumSize(), QSize(366, 93));
        QVERIFY(!(YNCForm->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(YNCForm->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(YNCForm->BitBtn1->geometry(), QRect(8, 64, 105, 25));
        QCOMPARE(YNCForm->BitBtn2->geometry(), QRect(128, 64, 105, 25));
        QCOMPARE(YNCForm->BitBtn3->geometry(), QRect(248, 64, 105, 25));
        QCOMPARE(YNCForm->BitBtn1->text(), QStringLiteral("&Yes"));
        QCOMPARE(YNCForm->BitBtn2->text(), QStringLiteral("&No"));
        QCOMPARE(YNCForm->BitBtn3->text(), QStringLiteral("Cancel"));
        for (QPushButton *button : {YNCForm->BitBtn1, YNCForm->BitBtn2, YNCForm->BitBtn3}) {
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->font().pixelSize(), 13);
        }

        // Samples the icon: the corner is transparent, the top-middle rim dark and the left
        // interior green.
        const QImage icon = YNCForm->Image1->pixmap().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);     // transparent outside the disc
        const QColor rim = icon.pixelColor(16, 1); // the rim, top middle
        QVERIFY(rim.alpha() > 0 && rim.lightness() < 64);
        const QColor disc = icon.pixelColor(6, 16); // inside the disc, left of the mark
        QVERIFY(disc.green() > 128 && disc.red() < 64 && disc.blue() < 64);
    }

    void frameIsCentredOnTheScreen()
    {
        QRect frame, area;
        askWith(QStringLiteral("File changed. Save?"), [&] {
            frame = YNCForm->frameGeometry();
            area = YNCForm->screen()->availableGeometry();
            give(Answer::ClickCancel);
        });
        // frameGeometry includes the title bar, so it is taller than height(); the frame's centre,
        // not the client area's, must match the centre of the available area.
        QVERIFY(frame.height() > YNCForm->height()); // the frame counts, not only the client area
        QCOMPARE(frame.center(), area.center());
    }

    // The window manager keeps the question with the window that asks, never apart from it.
    void belongsToTheWindowThatAsks()
    {
        QWidget asking;
        asking.resize(200, 100);
        asking.show();
        // The asking widget must be the active window before Ask so the question can take it as
        // its transient parent.
        QVERIFY(QTest::qWaitForWindowActive(&asking));
        const QWindow *owner = nullptr;
        askWith(QStringLiteral("File changed. Save?"), [&] {
            owner = YNCForm->windowHandle()->transientParent();
            give(Answer::ClickCancel);
        });
        QCOMPARE(owner, asking.windowHandle());
    }

    // Drawn from outlines, so the text keeps its shape at every scale of the screen.
    void questionIsInAScalableFont()
    {
        const QFontInfo shown(YNCForm->Mededeling->font());
        // On failure the family name is printed.
        QVERIFY2(QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName()), qPrintable(shown.family()));
        QCOMPARE(shown.pixelSize(), 13);
        QVERIFY(shown.bold());
    }

    void longQuestionRunsPastTheEdge()
    {
        // 200 capital W, far wider than the window.
        const QString question(200, u'W');
        int labelWidth = 0;
        QSize windowSize;
        askWith(question, [&] {
            labelWidth = YNCForm->Mededeling->width();
            windowSize = YNCForm->size();
            give(Answer::ClickCancel);
        });
        // The label grows past the window's width while the window keeps its fixed size and the
        // label stays one line high at 16, so the text is cut at the edge.
        QVERIFY(labelWidth > 366);
        QCOMPARE(windowSize, QSize(366, 93));
        QCOMPARE(YNCForm->Mededeling->height(), 16);
    }

private:
    std::unique_ptr<TYNCForm> m_form;
};

QTEST_MAIN(TestQuestion)
#include "tst_question.moc"
