// SPDX-License-Identifier: MIT
#include "platform/Collation.h"

#include "ConformanceTable.h"

#include <QTest>

using namespace platform;

// Checks platform::compareText, equalTexts, indexOfText and sortTexts, both against fixed
// expectations and against Windows reference tables read through readConformanceTable. Each
// data-driven slot fills rows in its _data method, and QtTest runs the paired method once per row.
// Before comparing, the tests reduce compareText's result to its sign. The rows fix a text order
// with four rules: case is ignored; hyphens and apostrophes count only when all else is equal;
// other punctuation sorts before digits; digits sort before letters. The sort and search tests
// then require sortTexts and indexOfText to follow that same order and equality.
class TestCollation : public QObject {
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void compareIsAntisymmetric();
    void onlyCaseIgnored_data();
    void onlyCaseIgnored();
    void compareAsWindows_data();
    void compareAsWindows();
    void sortPutsThePlainNameFirst();
    void sortOrdersByLocale();
    void sortHandlesSmallAndDuplicateLists();
    void sortManyItems();
    void indexFindsFirstEqual();
};

// Rows with sign -1 expect a before b. For example, in "hyphen ignored at first" the hyphen drops
// out of the first comparison, which leaves PWMMC against PWMMB, and C after B gives 1. In "hyphen
// breaks a tie", co-op and coop are equal without the hyphen, so the hyphen alone puts co-op
// after.
void TestCollation::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("underscore before digit") << "PWM_Remappable"
                                             << "PWM1" << -1;
    QTest::newRow("digit before hyphenated word") << "PWM1"
                                                  << "PWM-MC" << -1;
    QTest::newRow("underscore before hyphenated word") << "PWM_Remappable"
                                                       << "PWM-MC" << -1;
    QTest::newRow("hyphen ignored at first") << "PWM-MC"
                                             << "PWMMB" << 1;
    QTest::newRow("apostrophe ignored at first") << "it's"
                                                 << "itr" << 1;
    QTest::newRow("case ignored") << "Uart1"
                                  << "UART1" << 0;
    QTest::newRow("case ignored with hyphen") << "pwm-mc"
                                              << "PWM-MC" << 0;
    QTest::newRow("hyphen breaks a tie") << "co-op"
                                         << "coop" << 1;
    QTest::newRow("apostrophe breaks a tie") << "can't"
                                             << "cant" << 1;
    QTest::newRow("apostrophe before hyphen in a tie") << "co'op"
                                                       << "co-op" << -1;
    QTest::newRow("punctuation before digits") << "PWM~"
                                               << "PWM0" << -1;
    QTest::newRow("underscore before backquote") << "a_"
                                                 << "a`" << -1;
    QTest::newRow("tilde before plus") << "a~"
                                       << "a+" << -1;
    QTest::newRow("plus before less") << "a+"
                                      << "a<" << -1;
    QTest::newRow("blank before exclamation") << "a b"
                                              << "a!b" << -1;
    QTest::newRow("at before bracket") << "a@"
                                       << "a[" << -1;
    QTest::newRow("greater before digit") << "a>"
                                          << "a0" << -1;
    QTest::newRow("letters alphabetical") << "ADC"
                                          << "Button" << -1;
    QTest::newRow("case does not order") << "adc"
                                         << "BUTTON" << -1;
    QTest::newRow("prefix first") << "UART"
                                  << "UART1" << -1;
    QTest::newRow("empty first") << ""
                                 << "A" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    // A text made only of a hyphen or an apostrophe still sorts after the empty text, so these
    // characters are weighed late but never simply dropped.
    QTest::newRow("hyphen alone is not empty") << "-"
                                               << "" << 1;
    QTest::newRow("apostrophe alone is not empty") << "'"
                                                   << "" << 1;
    // é is expected before f, so the accent keeps the letter beside its base e.
    QTest::newRow("accented letter near its base") << QString::fromUtf8("é") << "f" << -1;
}

void TestCollation::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareText(a, b);
    // (result > 0) - (result < 0) maps any result to its sign, for example 7 to 1 and -3 to -1, so
    // any magnitude compareText returns is accepted.
    QCOMPARE((result > 0) - (result < 0), sign);
}

void TestCollation::compareIsAntisymmetric()
{
    // All 64 ordered pairs of these eight texts are checked, self-pairs included. Each pair must
    // give opposite signs or two zeros, so a text compared with itself must give zero.
    const QStringList texts{"PWM_Remappable", "PWM1", "PWM-MC", "pwm", "co-op", "coop", "it's", "its"};
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const int ab = compareText(a, b);
            const int ba = compareText(b, a);
            QVERIFY2((ab > 0) == (ba < 0) && (ab == 0) == (ba == 0), qPrintable(a + " / " + b));
        }
    }
}

void TestCollation::onlyCaseIgnored_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("umlaut in either case") << QString::fromUtf8("Ü") << QString::fromUtf8("ü") << true;
    QTest::newRow("full width in either case") << QString::fromUtf8("ＣＡＮ") << QString::fromUtf8("ｃａｎ") << true;
    QTest::newRow("full width against ASCII") << QString::fromUtf8("ＣＡＮ") << "CAN" << false;
    QTest::newRow("full width against lower ASCII") << QString::fromUtf8("ＣＡＮ") << "can" << false;
    QTest::newRow("katakana against hiragana") << QString::fromUtf8("カ") << QString::fromUtf8("か") << false;
    QTest::newRow("superscript against digit") << QString::fromUtf8("²") << "2" << false;
    QTest::newRow("accent against none") << QString::fromUtf8("É") << "e" << false;
}

void TestCollation::onlyCaseIgnored()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(compareText(a, b) == 0, equal);
    QCOMPARE(compareText(b, a) == 0, equal);
    // indexOfText must use the same equality: b is found at index 1 exactly when it equals a, and
    // the "x" at index 0 never matches.
    QCOMPARE(indexOfText(QStringList{"x", a}, b), equal ? 1 : -1);
}

// Reference answers of Windows' comparison: every pair of printable ASCII characters and pairs of
// library-like names.
void TestCollation::compareAsWindows_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    // Each table row holds a, b and the expected sign. A row name of the form "table:line" points
    // a failure at its line in the TSV file. toInt yields 0 for a cell that is not a number.
    for (const QString &table : {QStringLiteral("compare-chars.tsv"), QStringLiteral("compare-names.tsv")}) {
        for (const ConformanceRow &row : readConformanceTable(table, 3)) {
            QTest::addRow("%s:%d", qPrintable(table), row.line)
                    << row.cells.at(0) << row.cells.at(1) << row.cells.at(2).toInt();
        }
    }
}

void TestCollation::compareAsWindows()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareText(a, b);
    QVERIFY2((result > 0) - (result < 0) == sign, qPrintable(a + " / " + b + " gives " + QString::number(result)));
    // equalTexts must be true exactly when the table expects zero.
    QCOMPARE(equalTexts(a, b), sign == 0);
}

void TestCollation::sortPutsThePlainNameFirst()
{
    // Each plain name comes before its punctuated twin: bills before bill's, cant before can't,
    // coop before co-op. Yet billet comes before both bills forms, because the apostrophe is
    // weighed only after the letters tie.
    QStringList list{"co-op", "can't", "bill's", "coop", "cant", "billet", "con", "cannot", "bills"};
    sortTexts(list);
    QCOMPARE(list, (QStringList{"billet", "bills", "bill's", "cannot", "cant", "can't", "con", "coop", "co-op"}));
}

void TestCollation::sortOrdersByLocale()
{
    // The expected order follows compare_data: underscore, then digit, then the hyphenated form.
    // Case does not separate i2c from the names in capitals.
    QStringList list{"PWM-MC", "uart", "PWM1", "ADC", "PWM_Remappable", "Button", "i2c"};
    sortTexts(list);
    QCOMPARE(list, (QStringList{"ADC", "Button", "i2c", "PWM_Remappable", "PWM1", "PWM-MC", "uart"}));
}

void TestCollation::sortHandlesSmallAndDuplicateLists()
{
    QStringList empty;
    sortTexts(empty);
    QVERIFY(empty.isEmpty());

    QStringList one{"x"};
    sortTexts(one);
    QCOMPARE(one, QStringList{"x"});

    // A and a, B and b compare equal, so only the grouping is checked, not the order within each
    // group.
    QStringList duplicates{"b", "A", "B", "a", "b", "a"};
    sortTexts(duplicates);
    QCOMPARE(duplicates.size(), 6);
    for (qsizetype i = 0; i < 3; ++i)
        QCOMPARE(duplicates.at(i).toUpper(), QStringLiteral("A"));
    for (qsizetype i = 3; i < 6; ++i)
        QCOMPARE(duplicates.at(i).toUpper(), QStringLiteral("B"));
}

void TestCollation::sortManyItems()
{
    // Descending, ascending and shuffled input all come out ordered and complete.
    QStringList names;
    // 7919 is odd and no multiple of 5, so it shares no factor with 2000. Therefore i*7919 % 2000
    // visits each value 0..1999 exactly once; for example, i = 1 gives 1919, so the name is
    // MCU1919. Padding to four digits makes all names the same length, so the plain QString order
    // from std::sort is the expected order.
    for (int i = 0; i < 2000; ++i)
        names.append(QStringLiteral("MCU%1").arg((i * 7919) % 2000, 4, 10, QLatin1Char('0')));
    QStringList expected = names;
    std::sort(expected.begin(), expected.end());

    QStringList shuffled = names;
    sortTexts(shuffled);
    QCOMPARE(shuffled, expected);

    QStringList descending(expected.rbegin(), expected.rend());
    sortTexts(descending);
    QCOMPARE(descending, expected);

    QStringList ascending = expected;
    sortTexts(ascending);
    QCOMPARE(ascending, expected);
}

void TestCollation::indexFindsFirstEqual()
{
    const QStringList list{"ADC", "uart", "Button", "UART", "PWM-MC"};
    // uart at index 1 equals UART and comes before the exact UART at index 3, so the first equal
    // element wins.
    QCOMPARE(indexOfText(list, "UART"), 1);
    QCOMPARE(indexOfText(list, "button"), 2);
    QCOMPARE(indexOfText(list, "pwm-mc"), 4);
    // PWMMC does not equal PWM-MC, because the hyphen breaks the tie. UART1 fails too, since a
    // prefix is not a match.
    QCOMPARE(indexOfText(list, "PWMMC"), -1);
    QCOMPARE(indexOfText(list, "UART1"), -1);
    QCOMPARE(indexOfText(QStringList{}, "ADC"), -1);
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestCollation)
#include "tst_collation.moc"
