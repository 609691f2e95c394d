#include "catalogue/LibraryMatch.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"

#include <QtTest>

class TestLibraryMatch : public QObject {
    Q_OBJECT

private:
    TestPrefix *m_prefix = nullptr;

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
        m_prefix = new TestPrefix;
        QVERIFY(m_prefix->isValid());
        writeDefinition(QStringLiteral("A"), {"CAN", "UART", "I2C"});
        writeDefinition(QStringLiteral("B"), {"CAN", "I2C"});
        writeDefinition(QStringLiteral("C"), {"UART"});
        writeDefinition(QStringLiteral("D"), {"CAN ", "Lcd"});
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    void cleanup()
    {
        delete m_prefix;
        m_prefix = nullptr;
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
};

QTEST_GUILESS_MAIN(TestLibraryMatch)
#include "tst_librarymatch.moc"
