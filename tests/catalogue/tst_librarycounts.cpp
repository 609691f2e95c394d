// SPDX-License-Identifier: MIT
#include "catalogue/LibraryCollector.h"
#include "catalogue/LibraryComparison.h"
#include "catalogue/LibraryCounts.h"
#include "catalogue/LibraryMatch.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/Renewal.h"

#include "DefinitionGenerator.h"
#include "TestPrefix.h"

#include <QtTest>

#include <optional>

using namespace catalogue;

// The counts beside the library list and the side-by-side table, against the match itself.
class TestLibraryCounts : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and reset in cleanupTestCase, so every test function shares the
    // same generated definitions and the same current directory.
    std::optional<TestPrefix> m_prefix;
    // MCU names in the order findDefinitionFiles lists the generated files; the test functions
    // select from this order.
    QStringList m_mcus;
    QStringList m_libraries; // the library list of a renewal over every MCU

    // The reference value: how many of the given MCUs matchMcus reports for the ticked libraries,
    // counted through its callback.
    static qsizetype matchCount(const QStringList &mcus, const QStringList &ticked)
    {
        qsizetype matched = 0;
        matchMcus(mcus, ticked, [&matched](const QString &) { ++matched; });
        return matched;
    }
    // Reads one MCU with the sequential reader; nothing is caught here, so an error from
    // ReadMcuLibraries leaves the calling test.
    static QStringList librariesOf(const QString &mcu)
    {
        QStringList libraries;
        ReadMcuLibraries(mcu, libraries);
        return libraries;
    }
    // Feeds LibraryCounts only the MCUs that have every ticked library, each with its full library
    // list; counts() then gives one entry per listed name, in listed order.
    static QList<qsizetype> countsOf(const QStringList &mcus, const QStringList &ticked, const QStringList &listed)
    {
        LibraryCounts counts(listed);
        for (const QString &mcu : mcus) {
            const QStringList libraries = librariesOf(mcu);
            if (hasEveryLibrary(libraries, ticked))
                counts.addMatchingMcu(libraries);
        }
        return counts.counts();
    }

private slots:
    void initTestCase()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        const QString defs = QStringLiteral("C:\\Defs");
        // The files are written into the host folder behind C:\Defs before enter makes it current,
        // so findDefinitionFiles and reads by bare MCU name resolve there.
        generateDefinitionFiles(m_prefix->host(defs), 120, 4);
        m_prefix->enter(defs);
        LibraryCollector collector;
        for (const QString &file : findDefinitionFiles()) {
            m_mcus.append(mcuNameOf(file));
            collector.add(librariesOf(m_mcus.constLast()));
        }
        m_libraries = collector.distinct();
        // Both spellings must survive distinct() as separate entries, so the case-insensitive
        // counts below have names that must share one count.
        QVERIFY(m_libraries.contains(QStringLiteral("Uart")) && m_libraries.contains(QStringLiteral("UART")));
    }
    void cleanupTestCase() { m_prefix.reset(); }

    // Every library's count is what the match answers with it ticked too.
    void countsAgreeWithMatch_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("everyNth"); // the ticked MCUs: every n-th one
        QTest::newRow("no library ticked") << QStringList{} << 1;
        QTest::newRow("one library") << QStringList{"ADC"} << 1;
        QTest::newRow("two libraries, every third MCU") << QStringList{"UART", "I2C"} << 3;
        QTest::newRow("a name in another letter case") << QStringList{"uart", "PWM"} << 2;
        QTest::newRow("a library no MCU has") << QStringList{"NO_SUCH_LIBRARY"} << 1;
    }
    void countsAgreeWithMatch()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, everyNth);
        QStringList mcus;
        // everyNth picks indices 0, n, 2n, ...; with 1 every MCU is taken.
        for (qsizetype i = 0; i < m_mcus.size(); i += everyNth)
            mcus.append(m_mcus.at(i));
        const QList<qsizetype> counts = countsOf(mcus, ticked, m_libraries);
        QCOMPARE(counts.size(), m_libraries.size());
        qsizetype nonZero = 0;
        for (qsizetype i = 0; i < m_libraries.size(); ++i) {
            const QString &library = m_libraries.at(i);
            // A library's count must equal the number of matches once it is added to the ticked
            // ones; with nothing ticked, that is how many selected MCUs have it.
            QCOMPARE(counts.at(i), matchCount(mcus, ticked + QStringList{library}));
            nonZero += counts.at(i) > 0 ? 1 : 0;
        }
        // All counts are zero exactly when no selected MCU matches the ticked set alone, as with
        // NO_SUCH_LIBRARY.
        QCOMPARE(nonZero > 0, matchCount(mcus, ticked) > 0);
    }

    // Names the comparison finds equal share one count, and an MCU that lists a name twice counts once.
    void equalNamesShareACount()
    {
        LibraryCounts counts({"UART", "ADC", "uart", "UART "});
        counts.addMatchingMcu({"Uart", "UART", "ADC", "adc"});
        counts.addMatchingMcu({"uart"});
        // The first MCU adds one to the UART group however often it spells it and one to ADC; the
        // second adds one more to the UART group. So UART and uart get 2, ADC 1, and "UART " with
        // its trailing blank 0.
        QCOMPARE(counts.counts(), (QList<qsizetype>{2, 1, 2, 0}));
    }

    void comparison_data()
    {
        QTest::addColumn<QList<QStringList>>("mcus");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("differing");
        const QList<QStringList> mcus{{"UART", "ADC", "usb"}, {"adc", "CAN", "uart"}, {"ADC", "Uart "}};
        // Each row shows the name, a star if ticked, then x or . per MCU. ADC is in all three;
        // UART is in the first two (as "uart" in the second); "Uart " with a blank is only in the
        // third, so it is its own row. A row takes the spelling met first.
        QTest::newRow("the comparison's order, equal names one row")
                << mcus << QStringList{} << QStringList{"ADC xxx", "CAN .x.", "UART xx.", "Uart  ..x", "usb x.."}
                << QStringList{"CAN", "UART", "Uart ", "usb"};
        // Ticked names lead in ticked order under the MCU's spelling ("ADC", not "adc"); SPI,
        // which no MCU has, gets no row.
        QTest::newRow("ticked first, in ticked order")
                << mcus << QStringList{"usb", "adc", "SPI"}
                << QStringList{"usb* x..", "ADC* xxx", "CAN .x.", "UART xx.", "Uart  ..x"}
                << QStringList{"usb", "CAN", "UART", "Uart "};
        // With a single MCU every row is shared, so none differs; rows come out as A then B though
        // the MCU lists B first.
        QTest::newRow("one MCU shares every row")
                << QList<QStringList>{{"B", "A"}} << QStringList{} << QStringList{"A x", "B x"} << QStringList{};
    }
    void comparison()
    {
        QFETCH(QList<QStringList>, mcus);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, differing);
        const LibraryComparison comparison = compareLibraries(mcus, ticked);
        QStringList shown;
        for (const LibraryComparison::Row &row : comparison.rows) {
            QString marks;
            for (bool has : row.has)
                marks.append(has ? QLatin1Char('x') : QLatin1Char('.'));
            shown.append(row.library + (row.ticked ? QStringLiteral("* ") : QStringLiteral(" ")) + marks);
        }
        QCOMPARE(shown, rows);
        QStringList differingNames;
        for (const LibraryComparison::Row &row : differingRows(comparison))
            differingNames.append(row.library);
        QCOMPARE(differingNames, differing);
    }

    void comparisonText()
    {
        const LibraryComparison comparison = compareLibraries({{"ADC", "CAN"}, {"ADC"}}, {});
        const Report report = comparisonReport(comparison.rows, {"P1", "P2"});
        QCOMPARE(report.fields, (QStringList{"library", "P1", "P2"}));
        // Row 1 is CAN: the first MCU has it, the second does not, so its cells are "x" and an
        // empty string.
        QCOMPARE(report.rows.at(1).values, (QList<QJsonValue>{"CAN", "x", ""}));
        // The text upper-cases the header, separates fields by tabs and ends every line with CRLF.
        QCOMPARE(catalogue::comparisonText(report), QStringLiteral("LIBRARY\tP1\tP2\r\nADC\tx\tx\r\nCAN\tx\t\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLibraryCounts)
#include "tst_librarycounts.moc"
