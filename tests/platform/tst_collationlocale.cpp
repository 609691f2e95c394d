// SPDX-License-Identifier: MIT
#include "platform/Collation.h"

#include "ConformanceTable.h"

#include <QLocale>
#include <QTest>

using namespace platform;

// The comparison in one user's locale against Windows' answers for that locale. CMake runs this test
// once per locale, with the locale set as the user's (LC_ALL, which Wine takes as well) and its name
// in CHIPSIFT_TEST_LOCALE, which also names the table (compare-ru-RU.tsv).
class TestCollationLocale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void compareAsWindows_data();
    void compareAsWindows();

private:
    QString m_locale;
};

void TestCollationLocale::initTestCase()
{
    m_locale = qEnvironmentVariable("CHIPSIFT_TEST_LOCALE");
    QVERIFY2(!m_locale.isEmpty(), "CHIPSIFT_TEST_LOCALE names no locale");
    const QString usersLocale = QLocale::system().collation().bcp47Name();
#ifdef Q_OS_WIN
    if (QLocale(m_locale).bcp47Name() != usersLocale)
        QSKIP(qPrintable(QStringLiteral("Windows gives the user the locale %1, not %2").arg(usersLocale, m_locale)));
#else
    QCOMPARE(usersLocale, QLocale(m_locale).bcp47Name());
#endif
}

void TestCollationLocale::compareAsWindows_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    const QString table = QStringLiteral("compare-%1.tsv").arg(m_locale);
    for (const ConformanceRow &row : readConformanceTable(table, 3))
        QTest::addRow("%s:%d", qPrintable(table), row.line)
                << row.cells.at(0) << row.cells.at(1) << row.cells.at(2).toInt();
}

void TestCollationLocale::compareAsWindows()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareText(a, b);
    QVERIFY2((result > 0) - (result < 0) == sign, qPrintable(a + " / " + b + " gives " + QString::number(result)));
    QCOMPARE(compareText(b, a) < 0, sign > 0);
    QCOMPARE(equalTexts(a, b), sign == 0);
}

QTEST_APPLESS_MAIN(TestCollationLocale)
#include "tst_collationlocale.moc"
