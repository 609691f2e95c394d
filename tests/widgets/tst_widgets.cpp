#include "platform/Errors.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/RadioGroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// The toolkit pieces report only what the user does, so that commands setting many ticks or
// selecting on the user's behalf decide themselves when the counters and handlers run.
class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void checkListBoxReportsOnlyUserTicks()
    {
        platform::CheckListBox list;
        list.resize(200, 100);
        list.setItems({ "P18F452", "P16F877" });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy ticks(&list, &platform::CheckListBox::clickCheck);

        list.setChecked(1, true);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(list.checkedItems(), QStringList({ "P16F877" }));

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
        list.setItems({ "ADC", "CAN", "UART" });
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

QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
