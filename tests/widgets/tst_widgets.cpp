// SPDX-License-Identifier: MIT
#include "platform/Errors.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/MemoText.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/ScrollingClient.h"
#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/WineFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A look with wide margins inside a push button, as Windows' themed look has.
class WideMarginStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        const QRect rect = QProxyStyle::subElementRect(element, option, widget);
        return element == SE_PushButtonContents ? rect.adjusted(9, 0, -9, 0) : rect;
    }
};

} // namespace

// The toolkit pieces report only what the user does, so that commands setting many ticks or
// selecting on the user's behalf decide themselves when the counters and handlers run.
class TestWidgets : public QObject {
    Q_OBJECT

    static QStringList shownItems(const platform::CheckListBox &list)
    {
        QStringList shown;
        for (int row = 0; row < list.count(); ++row) {
            if (!list.isRowHidden(row))
                shown.append(list.item(row)->text());
        }
        return shown;
    }

private slots:
    // The field's text as a Windows edit control holds it: CR LF between lines, the rest as it stands.
    void memoTextKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("lines") << "A\nB\n"
                               << "A\r\nB\r\n";
        QTest::newRow("CR LF and CR") << "A\r\nB\rC"
                                      << "A\r\nB\r\nC";
        QTest::newRow("no-break space") << QStringLiteral("P18F\u00A0452") << QStringLiteral("P18F\u00A0452");
        QTest::newRow("line separator") << QStringLiteral("A\u2028B\n") << QStringLiteral("A\u2028B\r\n");
        QTest::newRow("tab") << "A\tB"
                             << "A\tB";
    }

    void memoTextKeepsEveryCharacter()
    {
        QFETCH(QString, put);
        QFETCH(QString, expected);
        QPlainTextEdit memo;
        memo.setPlainText(put);
        QCOMPARE(platform::memoText(memo), expected);
    }

    void shiftEnterBreaksTheLine()
    {
        QPlainTextEdit memo;
        platform::useTextFieldKeys(memo);
        QTest::keyClick(&memo, Qt::Key_A);
        QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(&memo, Qt::Key_B);
        QTest::keyClick(&memo, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QCOMPARE(platform::memoText(memo), QStringLiteral("a\r\nb\r\n"));
    }

    // Tahoma, the windows' font, on both systems: on Linux from Wine's copy, on Windows from the system,
    // or from Wine's copy where Wine offers Windows programs none of its own fonts; Courier New likewise.
    void designedFontIsAtHand()
    {
#ifdef Q_OS_WIN
        // As the installed program runs: on drive C:, where a Linux path names nothing.
        const QString testFolder = QDir::currentPath();
        QDir::setCurrent(QDir::rootPath());
        platform::addWineFonts();
        QDir::setCurrent(testFolder);
#else
        platform::addWineFonts();
#endif
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        // The editor's Courier New, or a monospace face of its size where it is missing.
        QFont courier(QStringLiteral("Courier New"));
        courier.setPixelSize(11);
        const QFontInfo shown(courier);
        QVERIFY2(shown.fixedPitch(), qPrintable(shown.family()));
        QVERIFY2(!shown.bold(), qPrintable(shown.family()));
        QCOMPARE(shown.pixelSize(), 11);
    }

    // The frame, title bar included, is what is centred and kept on the desktop.
    void windowIsPlacedByItsFrame_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QPoint>("topLeftLimit");
        QTest::addColumn<QRect>("expected"); // the client area

        const QSize viewer(296, 463);
        const QMargins titled(8, 30, 8, 8); // frame 312 x 501
        QTest::newRow("centred") << viewer << titled << QPoint(640, 512) << QPoint(0, 0) << QRect(493, 292, 296, 463);
        QTest::newRow("centre above the desktop")
                << viewer << titled << QPoint(640, 100) << QPoint(0, 0) << QRect(493, 30, 296, 463);
        QTest::newRow("centre left of the desktop")
                << viewer << titled << QPoint(50, 512) << QPoint(0, 0) << QRect(8, 292, 296, 463);
        QTest::newRow("desktop reaching left of 0")
                << viewer << titled << QPoint(-1000, 300) << QPoint(-1280, 0) << QRect(-1147, 80, 296, 463);
        QTest::newRow("desktop starting right of 0")
                << viewer << titled << QPoint(100, 300) << QPoint(50, 20) << QRect(58, 80, 296, 463);
        QTest::newRow("no frame") << viewer << QMargins() << QPoint(640, 512) << QPoint(0, 0)
                                  << QRect(493, 281, 296, 463);
        QTest::newRow("larger than the area")
                << QSize(1000, 700) << titled << QPoint(400, 300) << QPoint(0, 0) << QRect(8, 30, 1000, 700);
    }

    void windowIsPlacedByItsFrame()
    {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, centre);
        QFETCH(QPoint, topLeftLimit);
        QFETCH(QRect, expected);

        QCOMPARE(platform::centredClientGeometry(client, frame, centre, topLeftLimit), expected);
    }

    // A window that does not fit where it was placed is moved, frame included, only as far as needed.
    void windowIsKeptInTheAreaByItsFrame_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected"); // the client area

        // The main window's client area at its designed place, on screens of several sizes; frame 8,30,8,8.
        const QRect designed(307, 216, 815, 579);
        QTest::newRow("fits") << designed << QRect(0, 0, 1280, 1024) << designed;
        QTest::newRow("fits exactly") << designed << QRect(299, 186, 831, 617) << designed;
        QTest::newRow("1280x1024 at 1.5") << designed << QRect(0, 0, 853, 683) << QRect(30, 96, 815, 579);
        QTest::newRow("taskbar at the bottom") << designed << QRect(0, 0, 1280, 780) << QRect(307, 193, 815, 579);
        QTest::newRow("panel at the top, placed above it")
                << QRect(307, 10, 815, 579) << QRect(0, 28, 1280, 996) << QRect(307, 58, 815, 579);
        QTest::newRow("screen left of 0, reaching past it")
                << QRect(-700, 216, 815, 579) << QRect(-1280, 0, 1280, 1024) << QRect(-823, 216, 815, 579);
        QTest::newRow("larger than the area") << designed << QRect(0, 0, 800, 600) << QRect(8, 30, 815, 579);
    }

    void windowIsKeptInTheAreaByItsFrame()
    {
        QFETCH(QRect, client);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);

        QCOMPARE(platform::clientGeometryInArea(client, QMargins(8, 30, 8, 8), area), expected);
    }

    void clientSizeIsTheDesignedOneWhereItFits_data()
    {
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("expected");

        // The frame is 8, 30, 8, 8: it adds 16 to the width and 38 to the height.
        QTest::newRow("fits") << QSize(815, 575) << QRect(0, 0, 1280, 1024) << QSize(815, 575);
        QTest::newRow("fits exactly") << QSize(815, 575) << QRect(0, 0, 831, 613) << QSize(815, 575);
        QTest::newRow("one pixel too high") << QSize(815, 575) << QRect(0, 0, 831, 612) << QSize(815, 574);
        QTest::newRow("scale 2 on 1280 x 1024") << QSize(815, 575) << QRect(0, 0, 640, 492) << QSize(624, 454);
        QTest::newRow("too wide only") << QSize(815, 300) << QRect(100, 0, 600, 1000) << QSize(584, 300);
        QTest::newRow("no screen") << QSize(815, 575) << QRect() << QSize(815, 575);
    }

    void clientSizeIsTheDesignedOneWhereItFits()
    {
        QFETCH(QSize, designed);
        QFETCH(QRect, area);
        QFETCH(QSize, expected);
        QCOMPARE(platform::clientSizeInArea(designed, QMargins(8, 30, 8, 8), area), expected);
    }

    // A window whose content scrolls: fixed at its designed size where that fits the screen, else
    // resizable up to it and no larger than the screen, its content then reached by scrolling.
    void windowTooLargeForTheScreenBecomesResizable_data()
    {
        QTest::addColumn<bool>("fits");

        QTest::newRow("fits") << true;
        QTest::newRow("larger than the screen") << false;
    }

    void windowTooLargeForTheScreenBecomesResizable()
    {
        QFETCH(bool, fits);
        QWidget window;
        const QRect area = window.screen()->availableGeometry();
        const QSize designed = fits ? QSize(300, 200) : area.size() + QSize(200, 300);
        auto *content = new QWidget;
        content->setFixedSize(designed);
        auto *corner = new QPushButton(QStringLiteral("Last"), content);
        corner->setGeometry(designed.width() - 60, designed.height() - 30, 50, 25);
        QScrollArea *client = platform::scrollingClient(content);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(client);
        window.setFixedSize(designed);
        platform::keepOnAvailableScreen(window, [designed] { return designed; });

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (fits) {
            QCOMPARE(window.size(), designed);
            QCOMPARE(window.minimumSize(), designed);
            QCOMPARE(window.maximumSize(), designed);
            QVERIFY(!client->verticalScrollBar()->isVisible());
            return;
        }
        QVERIFY(area.contains(window.frameGeometry()));
        QCOMPARE(window.maximumSize(), designed);
        QVERIFY(window.minimumSize().width() < window.width());
        QVERIFY(client->verticalScrollBar()->isVisible() && client->horizontalScrollBar()->isVisible());
        client->ensureWidgetVisible(corner);
        const QRect shown(corner->mapTo(client->viewport(), QPoint()), corner->size());
        QVERIFY(client->viewport()->rect().contains(shown));
    }

    void frameOfAWindowNotYetShownIsTakenFromAShownOne()
    {
        QWidget shown;
        shown.resize(200, 100);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        const QMargins framed = shown.windowHandle()->frameMargins();
        QVERIFY(!framed.isNull()); // Qt's offscreen windows have a thin frame
        QWidget notYetShown;
        notYetShown.resize(100, 50);

        QCOMPARE(platform::frameMargins(shown), framed);
        QCOMPARE(platform::frameMargins(notYetShown), framed);
    }

    void altCharacterIsAMnemonicNeverText_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("button"); // state of the "&Save" button: shown, hidden, disabled
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("textAfter"); // the field held "abc", all of it selected
        QTest::addColumn<int>("clicks");

        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        for (const bool multiLine : {false, true}) {
            const char *kind = multiLine ? "multi-line" : "single-line";
            const auto row = [kind](const char *name) -> QTestData & {
                const QString rowName = QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(name));
                return QTest::newRow(qPrintable(rowName));
            };
            row("Alt+S, button shown") << multiLine << "shown" << alt << Qt::Key_S << "abc" << 1;
            row("Alt+S, button hidden") << multiLine << "hidden" << alt << Qt::Key_S << "abc" << 0;
            row("Alt+S, button disabled") << multiLine << "disabled" << alt << Qt::Key_S << "abc" << 0;
            row("Alt+Q, no such button") << multiLine << "shown" << alt << Qt::Key_Q << "abc" << 0;
            row("Alt+Shift+Q") << multiLine << "shown" << (alt | Qt::ShiftModifier) << Qt::Key_Q << "abc" << 0;
            row("Alt+1") << multiLine << "shown" << alt << Qt::Key_1 << "abc" << 0;
            row("plain letter is typed") << multiLine << "shown" << Qt::KeyboardModifiers() << Qt::Key_S << "s" << 0;
        }
    }

    void altCharacterIsAMnemonicNeverText()
    {
        QFETCH(bool, multiLine);
        QFETCH(QString, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Qt::Key, key);
        QFETCH(QString, textAfter);
        QFETCH(int, clicks);

        QWidget window;
        window.resize(300, 120);
        QLineEdit line(&window);
        QPlainTextEdit memo(&window);
        memo.move(0, 30);
        QPushButton save(QStringLiteral("&Save"), &window);
        save.move(0, 90);
        save.setVisible(button != QLatin1String("hidden"));
        save.setEnabled(button != QLatin1String("disabled"));
        QSignalSpy clicked(&save, &QPushButton::clicked);
        QWidget &field = multiLine ? static_cast<QWidget &>(memo) : static_cast<QWidget &>(line);
        platform::useTextFieldKeys(field);
        line.setText(QStringLiteral("abc"));
        line.selectAll();
        memo.setPlainText(QStringLiteral("abc"));
        memo.selectAll();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field.setFocus();

        QTest::keyClick(&field, key, modifiers);

        // A mnemonic presses its button at once and clicks it when the press ends: a button that is
        // not down now is never clicked by this key.
        QCOMPARE(save.isDown(), clicks == 1);
        QTRY_COMPARE(clicked.count(), clicks);
        QCOMPARE(multiLine ? memo.toPlainText() : line.text(), textAfter);
    }

    void checkListBoxReportsOnlyUserTicks()
    {
        platform::CheckListBox list;
        list.resize(200, 100);
        list.setItems({"P18F452", "P16F877"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy ticks(&list, &platform::CheckListBox::clickCheck);

        list.setChecked(1, true);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(list.checkedItems(), QStringList({"P16F877"}));

        const QRect first = list.visualItemRect(list.item(0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(first.left() + 8, first.center().y()));
        QCOMPARE(ticks.count(), 1);
        QVERIFY(list.isChecked(0));

        list.setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(ticks.count(), 2);
        QVERIFY(!list.isChecked(1));
        QCOMPARE(list.checkedCount(), 1);
        QCOMPARE(list.visualItemRect(list.item(0)).height(), platform::CheckListBox::ItemHeight);
    }

    void checkListBoxReportsClicksAndKeyboardMoves()
    {
        platform::CheckListBox list;
        list.resize(200, 100);
        list.setItems({"ADC", "CAN", "UART"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &platform::CheckListBox::itemClick);
        QSignalSpy downs(&list, &platform::CheckListBox::mouseDown);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);

        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(clicks.count(), 2);
        QTest::keyClick(&list, Qt::Key_Down); // already on the last item: no move, no click
        QCOMPARE(clicks.count(), 2);

        list.setCurrentRow(0);
        QCOMPARE(clicks.count(), 2);
    }

    // The filter narrows the view only: ticks, counts and the program's own changes reach every item.
    void checkListBoxFilterHidesWithoutForgetting()
    {
        platform::CheckListBox list;
        list.resize(200, 200);
        list.setItems({"P18F452", "P16F877", "dsPIC30F2010", "P18F4550"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setChecked(1, true);
        list.setCurrentRow(1);

        QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(list.isFilterOpen());
        QVERIFY(list.filterField()->hasFocus());
        QTest::keyClicks(list.filterField(), "18f");
        QCOMPARE(shownItems(list), QStringList({"P18F452", "P18F4550"}));
        QCOMPARE(list.checkedItems(), QStringList({"P16F877"}));
        QCOMPARE(list.checkedCount(), 1);
        QVERIFY(list.filterField()->geometry().bottom() < list.height());

        // Down goes on to the items; Space ticks the one in view, never the hidden one that was current.
        QTest::keyClick(list.filterField(), Qt::Key_Down);
        QVERIFY(list.hasFocus());
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(list.checkedItems(), QStringList({"P18F452", "P16F877"}));

        list.setChecked(2, true);
        QCOMPARE(list.checkedCount(), 3);
        QVERIFY(list.isRowHidden(2));

        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Escape);
        QVERIFY(!list.isFilterOpen());
        QCOMPARE(shownItems(list), list.items());
        QCOMPARE(list.checkedCount(), 3);

        // Items that come while the filter is open are filtered as they come.
        list.openFilter(QStringLiteral("PIC"));
        list.setItems({"PIC18", "P18F452", "dspic30"});
        QCOMPARE(shownItems(list), QStringList({"PIC18", "dspic30"}));
        QTest::keyClick(list.filterField(), Qt::Key_Escape);
        QCOMPARE(shownItems(list), list.items());
        QVERIFY(list.hasFocus());
    }

    // One letter jumps as it always did; a word typed on opens the filter with the whole word.
    void checkListBoxTypingAWordOpensTheFilter()
    {
        platform::CheckListBox list;
        list.resize(200, 200);
        list.setItems({"ADC", "CAN", "C_Type", "UART"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();

        QTest::keyClick(&list, Qt::Key_U);
        QCOMPARE(list.currentRow(), 3);
        QVERIFY(!list.isFilterOpen());
        QTest::qWait(QApplication::keyboardInputInterval() + 50);

        QTest::keyClicks(&list, "ty");
        QVERIFY(list.isFilterOpen());
        QCOMPARE(list.filterField()->text(), QStringLiteral("ty"));
        QTest::keyClicks(list.filterField(), "p");
        QCOMPARE(shownItems(list), QStringList({"C_Type"}));
        QCOMPARE(list.count(), 4);
    }

    // Only the ticked: an item unticked by hand stays until the view is narrowed again; the
    // program's own ticks show or hide at once.
    void checkListBoxShowsOnlyTheTicked()
    {
        platform::CheckListBox list;
        list.resize(200, 200);
        list.setItems({"ADC", "CAN", "I2C", "UART"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy toggled(&list, &platform::CheckListBox::onlyCheckedChanged);
        list.setChecked(1, true);
        list.setChecked(3, true);
        list.setFocus();

        QVERIFY(!list.onlyCheckedMark()->isVisible());
        QTest::keyClick(&list, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(list.onlyChecked());
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(shownItems(list), QStringList({"CAN", "UART"}));
        // Marked at the list itself, below the items, for as long as the view lasts.
        QVERIFY(list.onlyCheckedMark()->isVisible());
        QVERIFY(list.onlyCheckedMark()->height() > 0);
        QVERIFY(list.onlyCheckedMark()->geometry().top() > list.viewport()->geometry().bottom());
        QVERIFY(list.rect().contains(list.onlyCheckedMark()->geometry()));

        const QRect can = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(can.left() + 8, can.center().y()));
        QVERIFY(!list.isChecked(1));
        QCOMPARE(shownItems(list), QStringList({"CAN", "UART"}));

        list.setChecked(0, true);
        list.setChecked(3, false);
        QCOMPARE(shownItems(list), QStringList({"ADC", "CAN"}));

        list.openFilter(QStringLiteral("a"));
        QCOMPARE(shownItems(list), QStringList({"ADC"}));
        QVERIFY(list.onlyCheckedMark()->isVisible());
        QVERIFY(!list.onlyCheckedMark()->geometry().intersects(list.filterField()->geometry()));
        QTest::keyClick(list.filterField(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!list.onlyChecked());
        QVERIFY(!list.onlyCheckedMark()->isVisible());
        QCOMPARE(shownItems(list), QStringList({"ADC", "CAN", "UART"}));
        QCOMPARE(toggled.count(), 2);
    }

    // The filter field, its clear button above all, lies beside the scroll bar, never under it, both
    // while the filtered list scrolls and after a narrower filter has taken the scroll bar away.
    void checkListBoxFilterFieldLeavesTheScrollBarFree()
    {
        platform::CheckListBox list;
        list.resize(200, 200);
        QStringList names;
        for (int i = 0; i < 60; ++i)
            names.append(QStringLiteral("P18F%1").arg(i));
        list.setItems(names);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        list.openFilter(QStringLiteral("P18"));
        QVERIFY(list.verticalScrollBar()->isVisible());
        const auto *clearButton = list.filterField()->findChild<QToolButton *>();
        QVERIFY(clearButton && clearButton->isVisible());
        const QRect scrollBar(list.verticalScrollBar()->mapTo(&list, QPoint()), list.verticalScrollBar()->size());
        const QRect clear(clearButton->mapTo(&list, QPoint()), clearButton->size());
        QVERIFY(!clear.intersects(scrollBar));
        QVERIFY(!list.filterField()->geometry().intersects(scrollBar));
        QCOMPARE(list.filterField()->geometry().right(), list.viewport()->geometry().right());

        QTest::keyClicks(list.filterField(), "F5");
        QCOMPARE(shownItems(list).size(), 11);
        QTRY_VERIFY(!list.verticalScrollBar()->isVisible());
        QCOMPARE(list.filterField()->geometry().right(), list.contentsRect().right());
    }

    // Home, End, Page Up and Page Down go over the items in view, as in an unfiltered list.
    void checkListBoxMovesOverTheShownItems_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("fromLast");
        // The position among the shown items; -1 the last, -2 a page on, -3 a page on from the field
        QTest::addColumn<int>("shownTo");

        QTest::newRow("End") << int(Qt::Key_End) << false << -1;
        QTest::newRow("Home") << int(Qt::Key_Home) << true << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << -2;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << true << -2;
        // From the filter field, where the first item shown becomes current first.
        QTest::newRow("Page Down in the filter field") << int(Qt::Key_PageDown) << false << -3;
    }

    void checkListBoxMovesOverTheShownItems()
    {
        QFETCH(int, key);
        QFETCH(bool, fromLast);
        QFETCH(int, shownTo);
        platform::CheckListBox list;
        list.resize(200, 200);
        QStringList names;
        for (int i = 0; i < 90; ++i)
            names.append(i % 3 == 1 ? QStringLiteral("Soft_UART%1").arg(i) : QStringLiteral("P%1").arg(i));
        list.setItems(names);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.openFilter(QStringLiteral("uart"));
        QList<int> shown;
        for (int row = 0; row < list.count(); ++row) {
            if (!list.isRowHidden(row))
                shown.append(row);
        }
        QCOMPARE(shown.size(), 30);
        list.setFocus();
        list.setCurrentRow(fromLast ? shown.last() : shown.first());
        list.scrollToItem(list.currentItem());
        int inView = 0;
        for (int row : shown)
            inView += list.viewport()->rect().contains(list.visualItemRect(list.item(row))) ? 1 : 0;
        QVERIFY(inView > 2 && inView < 30);

        if (shownTo == -3) {
            list.setCurrentRow(0);
            list.filterField()->setFocus();
            QTest::keyClick(list.filterField(), Qt::Key(key));
            QVERIFY(list.hasFocus());
        } else {
            QTest::keyClick(&list, Qt::Key(key));
        }

        const qsizetype pageOn = fromLast ? shown.size() - inView : inView - 1;
        const qsizetype expected = shownTo == -1 ? shown.size() - 1 : shownTo <= -2 ? pageOn : shownTo;
        QCOMPARE(list.currentRow(), shown.at(expected));
    }

    // The main window's captions at their designed widths, in Tahoma: whole in a look with wide
    // margins, and just as the look places them where they fit its margins.
    void pushButtonShowsItsWholeCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");

        QTest::newRow("Remove names") << "Remove names beginning with:" << 161;
        QTest::newRow("Add names") << "Add names beginning with:" << 162;
        QTest::newRow("Copy to Clipboard") << "Copy to Clipboard" << 105;
        QTest::newRow("Renew Lists") << "Renew Lists" << 89;
        QTest::newRow("Select all") << "Select all" << 65;
        QTest::newRow("Clear all") << "Clear all" << 64;
        QTest::newRow("Process") << "Process" << 66;
        QTest::newRow("with a mnemonic") << "Save as CS&V..." << 80;
    }

    void pushButtonShowsItsWholeCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        platform::addWineFonts();
        WideMarginStyle style;
        platform::PushButton button(caption);
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPixelSize(11);
        button.setFont(tahoma);
        button.setStyle(&style);
        button.resize(width, 25);

        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = caption;
        const QRect styled = style.subElementRect(QStyle::SE_PushButtonContents, &option, &button);
        const int designed = button.fontMetrics().size(Qt::TextShowMnemonic, caption).width();
        const QFont font = button.captionFont();
        const int needed = QFontMetrics(font).size(Qt::TextShowMnemonic, caption).width();
        const QRect shown = button.captionRect();
        QVERIFY2(shown.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(shown.width()).arg(needed)));
        QVERIFY(button.rect().contains(shown));
        // Smaller only where even the whole button is too narrow, and never by more than two pixels.
        QVERIFY(QFontInfo(font).pixelSize() >= 9);
        const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
        if (designed <= button.width() - 2 * frame)
            QCOMPARE(font, button.font());
        if (styled.width() >= designed)
            QCOMPARE(shown, styled);
    }

    void radioGroupClicksOnlyOnTheUsersChange()
    {
        platform::RadioGroup group(QStringLiteral(" Type "));
        group.resize(90, 80);
        group.addItem(QStringLiteral("mP - PIC"));
        group.addItem(QStringLiteral("mC - PIC"));
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QSignalSpy clicked(&group, &platform::RadioGroup::clicked);
        const auto buttons = group.findChildren<QRadioButton *>();

        group.setItemIndex(0);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(buttons.at(0)->isChecked());

        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(group.itemIndex(), 1);
        QCOMPARE(group.item(1), QStringLiteral("mC - PIC"));

        group.clearItems();
        QCOMPARE(group.itemIndex(), -1);
        QCOMPARE(group.count(), 0);
        try {
            group.item(0);
            QFAIL("no error for a missing item");
        } catch (const platform::ListIndexError &error) {
            QCOMPARE(error.message(), QStringLiteral("List index out of bounds (0)"));
        }
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
