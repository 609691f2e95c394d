#include "catalogue/LibraryMatch.h"
#include "catalogue/LibraryRequirements.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"

#include <QtTest>

#include <optional>

class TestLibraryMatch : public QObject {
    Q_OBJECT

private:
    std::optional<TestPrefix> m_prefix;

    void writeDefinition(const QString &mcu, const QStringList &libraries) const
    {
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + mcu + QStringLiteral(".mlk"), definitionFile(libraries));
    }
    static QStringList matches(const QStringList &mcus, const QStringList &libraries)
    {
        QStringList found;
        matchMcus(mcus, libraries, [&found](const QString &mcu) { found.append(mcu); });
        return found;
    }

private slots:
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        writeDefinition(QStringLiteral("A"), {"CAN", "UART", "I2C"});
        writeDefinition(QStringLiteral("B"), {"CAN", "I2C"});
        writeDefinition(QStringLiteral("C"), {"UART"});
        writeDefinition(QStringLiteral("D"), {"CAN ", "Lcd"});
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    void cleanup()
    {
        m_prefix.reset();
    }

    void match_data()
    {
        QTest::addColumn<QStringList>("mcus");
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CAN and I2C") << QStringList{"A", "B", "C"} << QStringList{"CAN", "I2C"} << QStringList{"A", "B"};
        QTest::newRow("letter case ignored") << QStringList{"A", "B", "C"} << QStringList{"can", "i2C"} << QStringList{"A", "B"};
        QTest::newRow("trailing blank counts") << QStringList{"A", "B", "D"} << QStringList{"CAN "} << QStringList{"D"};
        QTest::newRow("no trailing blank") << QStringList{"A", "D"} << QStringList{"CAN"} << QStringList{"A"};
        QTest::newRow("list order kept") << QStringList{"C", "B", "A"} << QStringList{"UART"} << QStringList{"C", "A"};
        QTest::newRow("no library ticked") << QStringList{"B", "C"} << QStringList{} << QStringList{"B", "C"};
        QTest::newRow("no MCU ticked") << QStringList{} << QStringList{"CAN"} << QStringList{};
        QTest::newRow("unknown library") << QStringList{"A", "B"} << QStringList{"CAN", "USB"} << QStringList{};
    }
    void match()
    {
        QFETCH(QStringList, mcus);
        QFETCH(QStringList, libraries);
        QFETCH(QStringList, expected);
        QCOMPARE(matches(mcus, libraries), expected);
    }

    void requirementsMissed_data()
    {
        QTest::addColumn<QStringList>("requirements");
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<qsizetype>>("missing");
        const QStringList mcu{"CAN", "UART_Remappable", "I2C"};
        QTest::newRow("all met") << QStringList{"CAN", "i2c"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("second alternative met") << QStringList{"UART|UART_Remappable"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("alternative, letter case ignored") << QStringList{"uart_REMAPPABLE|USB"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("no alternative met") << QStringList{"UART|USB"} << mcu << 0 << QList<qsizetype>{0};
        QTest::newRow("blank counts in an alternative") << QStringList{"CAN |SPI"} << mcu << 0 << QList<qsizetype>{0};
        QTest::newRow("empty alternatives dropped") << QStringList{"|CAN|"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("nothing named is met by none") << QStringList{"|"} << QStringList{""} << 0 << QList<qsizetype>{0};
        QTest::newRow("stops at the first missing") << QStringList{"A", "B", "C"} << mcu << 0 << QList<qsizetype>{0};
        QTest::newRow("stops after the limit") << QStringList{"A", "B", "C"} << mcu << 1 << QList<qsizetype>{0, 1};
        QTest::newRow("all missing within the limit") << QStringList{"A", "B", "C"} << mcu << 5 << QList<qsizetype>{0, 1, 2};
        QTest::newRow("in requirement order") << QStringList{"A", "CAN", "B|SPI"} << mcu << 3 << QList<qsizetype>{0, 2};
        QTest::newRow("no requirement") << QStringList{} << mcu << 0 << QList<qsizetype>{};
    }
    void requirementsMissed()
    {
        QFETCH(QStringList, requirements);
        QFETCH(QStringList, libraries);
        QFETCH(int, limit);
        QFETCH(QList<qsizetype>, missing);
        const LibraryRequirements required(requirements);
        QCOMPARE(required.size(), requirements.size());
        for (qsizetype i = 0; i < requirements.size(); ++i)
            QCOMPARE(required.text(i), requirements.at(i));
        QCOMPARE(required.missing(libraries, limit), missing);
    }

    // One set of requirements over one MCU after another.
    void requirementsOverSeveralMcus()
    {
        const LibraryRequirements required({"UART|USB", "CAN"});
        QCOMPARE(required.missing({"can", "uart"}, 2), QList<qsizetype>{});
        QCOMPARE(required.missing({"CAN"}, 2), QList<qsizetype>{0});
        QCOMPARE(required.missing({"UART ", "USB"}, 2), QList<qsizetype>{1});
        QCOMPARE(required.missing({"uart", "can"}, 2), QList<qsizetype>{});
    }

    void brokenMcuKeepsEarlierMatches_data()
    {
        QTest::addColumn<QByteArray>("broken");   // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("no start marker") << QByteArray("<ALIAS>CAN</ALIAS>\r\n");
    }
    void brokenMcuKeepsEarlierMatches()
    {
        QFETCH(QByteArray, broken);
        if (!broken.isEmpty())
            m_prefix->writeFile(QStringLiteral("C:\\Defs\\X.mlk"), broken);
        QStringList found;
        bool failed = false;
        try {
            matchMcus({"A", "X", "B"}, {"CAN"}, [&found](const QString &mcu) { found.append(mcu); });
        } catch (const platform::Error &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(found, QStringList{"A"});
    }

    // Files are read on several threads, yet every run ends as the sequential steps do: the matches
    // before the first broken MCU in list order and its message, or all matches.
    void manyMcusAsSequential_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("broken"); // MCUs without start marker
        QTest::newRow("one MCU") << 1 << QList<int>{};
        QTest::newRow("many MCUs") << 150 << QList<int>{};
        QTest::newRow("error in the middle") << 150 << QList<int>{70};
        QTest::newRow("error in the last MCU") << 150 << QList<int>{149};
        QTest::newRow("two errors") << 150 << QList<int>{30, 100};
    }
    void manyMcusAsSequential()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, broken);
        QStringList mcus;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString mcu = QStringLiteral("M%1").arg(i);
            mcus.append(mcu);
            if (broken.contains(i)) {
                m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + mcu + QStringLiteral(".mlk"), "<ALIAS>CAN</ALIAS>\r\n");
                continue;
            }
            // Every third lacks I2C, every fifth spells it in small letters.
            writeDefinition(mcu, {"CAN", i % 3 ? (i % 5 ? "I2C" : "i2c") : "SPI", QString::number(i)});
            if (i % 3 && (broken.isEmpty() || i < broken.first()))
                expected.append(mcu);
        }
        const QString expectedError = broken.isEmpty() ? QString() : QStringLiteral("List index out of bounds (2)");

        for (int run = 0; run < 30; ++run) {
            QStringList found;
            QString error;
            try {
                matchMcus(mcus, {"can", "I2C"}, [&found](const QString &mcu) { found.append(mcu); });
            } catch (const platform::Error &raised) {
                error = raised.message();
            }
            QCOMPARE(error, expectedError);
            QCOMPARE(found, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestLibraryMatch)
#include "tst_librarymatch.moc"
