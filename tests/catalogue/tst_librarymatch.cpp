// SPDX-License-Identifier: MIT
#include "catalogue/LibraryMatch.h"
#include "catalogue/LibraryRequirements.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/NearMissSearch.h"
#include "catalogue/NearMisses.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"

#include <QDir>
#include <QtTest>

#include <optional>

using namespace catalogue;

class TestLibraryMatch : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so each test function starts with only the definitions
    // A to D and no file left by another test.
    std::optional<TestPrefix> m_prefix;

    // The path is given in full, so this works before enter makes C:\Defs current, as init calls
    // it.
    void writeDefinition(const QString &mcu, const QStringList &libraries) const
    {
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + mcu + QStringLiteral(".mlk"), definitionFile(libraries));
    }
    // checkRequirements takes full paths, so the MCU names are turned into them through
    // definitionFilePath.
    static QStringList fullPaths(const QStringList &mcus)
    {
        QStringList paths;
        for (const QString &mcu : mcus)
            paths.append(definitionFilePath(mcu));
        return paths;
    }
    // Collects the names matchMcus hands to its callback, in the order it hands them over.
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
        // A has all three; B lacks UART; C has only UART; D spells CAN with a trailing blank, so
        // names differing by a blank can be told apart.
        writeDefinition(QStringLiteral("A"), {"CAN", "UART", "I2C"});
        writeDefinition(QStringLiteral("B"), {"CAN", "I2C"});
        writeDefinition(QStringLiteral("C"), {"UART"});
        writeDefinition(QStringLiteral("D"), {"CAN ", "Lcd"});
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    void cleanup() { m_prefix.reset(); }

    void match_data()
    {
        QTest::addColumn<QStringList>("mcus");
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CAN and I2C") << QStringList{"A", "B", "C"} << QStringList{"CAN", "I2C"}
                                     << QStringList{"A", "B"};
        QTest::newRow("letter case ignored")
                << QStringList{"A", "B", "C"} << QStringList{"can", "i2C"} << QStringList{"A", "B"};
        // Only D has "CAN " with the blank; A and B have plain CAN and do not match.
        QTest::newRow("trailing blank counts") << QStringList{"A", "B", "D"} << QStringList{"CAN "} << QStringList{"D"};
        QTest::newRow("no trailing blank") << QStringList{"A", "D"} << QStringList{"CAN"} << QStringList{"A"};
        // Results follow the order of the mcus argument, not the file names.
        QTest::newRow("list order kept") << QStringList{"C", "B", "A"} << QStringList{"UART"} << QStringList{"C", "A"};
        // An empty ticked list matches every MCU given.
        QTest::newRow("no library ticked") << QStringList{"B", "C"} << QStringList{} << QStringList{"B", "C"};
        QTest::newRow("no MCU ticked") << QStringList{} << QStringList{"CAN"} << QStringList{};
        // CAN alone would match both, but USB is on neither, so nothing matches.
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
        // A requirement with "|" is met by any one of its alternatives; each row's last column
        // lists the indices of unmet requirements.
        QTest::newRow("all met") << QStringList{"CAN", "i2c"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("second alternative met")
                << QStringList{"UART|UART_Remappable"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("alternative, letter case ignored")
                << QStringList{"uart_REMAPPABLE|USB"} << mcu << 0 << QList<qsizetype>{};
        QTest::newRow("no alternative met") << QStringList{"UART|USB"} << mcu << 0 << QList<qsizetype>{0};
        // "CAN " with its blank is not CAN, and SPI is absent, so requirement 0 is unmet.
        QTest::newRow("blank counts in an alternative") << QStringList{"CAN |SPI"} << mcu << 0 << QList<qsizetype>{0};
        // The empty pieces around CAN are dropped, leaving CAN, which is met.
        QTest::newRow("empty alternatives dropped") << QStringList{"|CAN|"} << mcu << 0 << QList<qsizetype>{};
        // "|" names nothing after dropping empty pieces, so no library meets it, not even one with
        // an empty name.
        QTest::newRow("nothing named is met by none")
                << QStringList{"|"} << QStringList{""} << 0 << QList<qsizetype>{0};
        // With limit 0 the list stops at the first miss; A is missing, so only 0 is returned.
        QTest::newRow("stops at the first missing") << QStringList{"A", "B", "C"} << mcu << 0 << QList<qsizetype>{0};
        // The rows show at most limit + 1 indices: limit 1 gives 0 and 1 and stops before C.
        QTest::newRow("stops after the limit") << QStringList{"A", "B", "C"} << mcu << 1 << QList<qsizetype>{0, 1};
        QTest::newRow("all missing within the limit")
                << QStringList{"A", "B", "C"} << mcu << 5 << QList<qsizetype>{0, 1, 2};
        // A is missing (0), CAN is met, and neither B nor SPI is present (2).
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
        // With no two requirements equal, each is kept with its text as written.
        QCOMPARE(required.size(), requirements.size());
        for (qsizetype i = 0; i < requirements.size(); ++i)
            QCOMPARE(required.text(i), requirements.at(i));
        QCOMPARE(required.missing(libraries, limit), missing);
    }

    // Names the comparison finds equal are one requirement, or one alternative, so a missing name
    // counts once and the MCU that lacks only it stays within the limit.
    void equalRequirementsCountOnce_data()
    {
        QTest::addColumn<QStringList>("requirements");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QList<qsizetype>>("missing"); // of an MCU with CAN and I2C, limit 1
        // Uart equals UART and is dropped, keeping the first spelling; the MCU lacks it, so one
        // index is missing, within limit 1.
        QTest::newRow("letter case") << QStringList{"UART", "Uart"} << QStringList{"UART"} << QList<qsizetype>{0};
        QTest::newRow("three spellings among others")
                << QStringList{"uart", "CAN", "UART", "Uart"} << QStringList{"uart", "CAN"} << QList<qsizetype>{0};
        // Alternative sets compare without regard to order or letter case.
        QTest::newRow("alternatives in another order")
                << QStringList{"UART|USB", "usb|Uart"} << QStringList{"UART|USB"} << QList<qsizetype>{0};
        QTest::newRow("equal alternatives within a group")
                << QStringList{"UART|Uart", "uart"} << QStringList{"UART|Uart"} << QList<qsizetype>{0};
        // UART|USB is not the same as UART, so both stay and both are missed.
        QTest::newRow("one alternative more is another requirement")
                << QStringList{"UART", "UART|USB"} << QStringList{"UART", "UART|USB"} << QList<qsizetype>{0, 1};
        QTest::newRow("a blank makes another name")
                << QStringList{"SPI", "SPI "} << QStringList{"SPI", "SPI "} << QList<qsizetype>{0, 1};
    }
    void equalRequirementsCountOnce()
    {
        QFETCH(QStringList, requirements);
        QFETCH(QStringList, kept);
        QFETCH(QList<qsizetype>, missing);
        const LibraryRequirements required(requirements);
        QStringList texts;
        for (qsizetype i = 0; i < required.size(); ++i)
            texts.append(required.text(i));
        QCOMPARE(texts, kept);
        // Each case is checked against an MCU with CAN and I2C and a limit of 1.
        QCOMPARE(required.missing({"CAN", "I2C"}, 1), missing);
    }

    // One set of requirements over one MCU after another.
    void requirementsOverSeveralMcus()
    {
        // One object answers several MCUs in turn; each answer depends only on that call's
        // libraries.
        const LibraryRequirements required({"UART|USB", "CAN"});
        QCOMPARE(required.missing({"can", "uart"}, 2), QList<qsizetype>{});
        QCOMPARE(required.missing({"CAN"}, 2), QList<qsizetype>{0});
        // "UART " with its blank does not meet UART, but USB does; CAN is absent, so only index 1
        // is returned.
        QCOMPARE(required.missing({"UART ", "USB"}, 2), QList<qsizetype>{1});
        QCOMPARE(required.missing({"uart", "can"}, 2), QList<qsizetype>{});
    }

    void brokenMcuKeepsEarlierMatches_data()
    {
        QTest::addColumn<QByteArray>("broken"); // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("no start marker") << QByteArray("<ALIAS>CAN</ALIAS>\r\n");
    }
    void brokenMcuKeepsEarlierMatches()
    {
        QFETCH(QByteArray, broken);
        // An empty row writes no file, so X.mlk does not exist at all.
        if (!broken.isEmpty())
            m_prefix->writeFile(QStringLiteral("C:\\Defs\\X.mlk"), broken);
        QStringList found;
        bool failed = false;
        try {
            matchMcus({"A", "X", "B"}, {"CAN"}, [&found](const QString &mcu) { found.append(mcu); });
        } catch (const platform::Error &) {
            failed = true;
        }
        // matchMcus throws at X; A was already handed over, and B, after X, is never reported.
        QVERIFY(failed);
        QCOMPARE(found, QStringList{"A"});
    }

    // Exact matches first, then near misses by how much they miss; a file that cannot be read is
    // handed over with its error and the files after it are still checked.
    void nearMissesOrderedAndUnreadableFilesPassed_data()
    {
        QTest::addColumn<QStringList>("mcus");
        QTest::addColumn<QStringList>("requirements");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("unreadable");
        // Limit 0 lists only exact matches, in list order.
        QTest::newRow("exact only") << QStringList{"A", "B", "C"} << QStringList{"CAN", "I2C"} << 0
                                    << QStringList{"A", "B"} << QStringList{};
        // A misses only Lcd; D misses CAN (it has "CAN ") and UART|I2C; C misses CAN and Lcd. D
        // stays ahead of C, as in the list.
        QTest::newRow("fewest missing first")
                << QStringList{"D", "C", "A"} << QStringList{"CAN", "UART|I2C", "Lcd"} << 2
                << QStringList{"A\tmissing: Lcd", "D\tmissing: CAN, UART|I2C", "C\tmissing: CAN, Lcd"} << QStringList{};
        // B meets UART|I2C through I2C and has CAN; C meets it through UART but misses CAN, one
        // miss within limit 1.
        QTest::newRow("alternatives as one") << QStringList{"B", "C"} << QStringList{"UART|I2C", "CAN"} << 1
                                             << QStringList{"B", "C\tmissing: CAN"} << QStringList{};
        // X has no file; it is reported with an error and C, after it, is still checked.
        QTest::newRow("unreadable in between")
                << QStringList{"A", "X", "C"} << QStringList{"UART"} << 0 << QStringList{"A", "C"} << QStringList{"X"};
        // C and D each miss both SPI and USB, two misses against limit 1, so nothing is listed.
        QTest::newRow("none within the limit")
                << QStringList{"C", "D"} << QStringList{"SPI", "USB"} << 1 << QStringList{} << QStringList{};
    }
    void nearMissesOrderedAndUnreadableFilesPassed()
    {
        QFETCH(QStringList, mcus);
        QFETCH(QStringList, requirements);
        QFETCH(int, limit);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, unreadable);
        const LibraryRequirements required(requirements);
        NearMissList answers;
        QStringList failed;
        // Failed checks go to the failed list, checks within the limit become answers under one
        // type name, and returning true asks for the rest.
        checkRequirements(fullPaths(mcus), required, limit, [&](qsizetype index, const RequirementCheck &check) {
            if (check.error)
                failed.append(mcus.at(index));
            else if (check.withinLimit)
                answers.add({QStringLiteral("mP - PIC"), mcus.at(index), check.missing});
            return true;
        });
        QStringList shown;
        const Report report = answers.report(required, false);
        for (const Report::Row &row : report.rows)
            shown.append(row.text);
        QCOMPARE(shown, lines);
        QCOMPARE(failed, unreadable);
        // An exact match is a line with no tab, that is, with no missing part; it must be first
        // when there is one.
        QCOMPARE(answers.hasExactMatch(), !lines.isEmpty() && !lines.first().contains(QLatin1Char('\t')));
        // With the type shown, each line starts with the type name and a tab.
        for (const Report::Row &row : answers.report(required, true).rows)
            QVERIFY(row.text.startsWith(QStringLiteral("mP - PIC\t")));
    }

    void regroupingKeepsWholeGroups_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("expected");
        // With no earlier grouping the ticked list comes back as it is.
        QTest::newRow("first time") << QStringList{} << QStringList{"CAN", "UART"} << QStringList{"CAN", "UART"};
        // The group keeps its place at its first library in ticked order, UART, giving ADC, the
        // group, then CAN.
        QTest::newRow("group kept at its first library")
                << QStringList{"CAN", "UART|UART_Remappable"} << QStringList{"ADC", "UART", "UART_Remappable", "CAN"}
                << QStringList{"ADC", "UART|UART_Remappable", "CAN"};
        // UART_Remappable is no longer ticked, so the group falls apart and UART stands alone.
        QTest::newRow("group with an unticked library dropped")
                << QStringList{"UART|UART_Remappable"} << QStringList{"UART", "CAN"} << QStringList{"UART", "CAN"};
        // SPI is no longer ticked and is dropped.
        QTest::newRow("unticked library gone") << QStringList{"CAN", "SPI"} << QStringList{"CAN"} << QStringList{"CAN"};
    }
    void regroupingKeepsWholeGroups()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, expected);
        QCOMPARE(regroupedRequirements(earlier, ticked), expected);
    }

    // The search of the near-miss window: every type's folder, a missing folder as that type's
    // problem, unreadable files listed; meanwhile the current directory may change (the main window
    // switching types), as the files are named by full path.
    void backgroundSearchOverFolders()
    {
        // Odd-numbered files have CAN and UART, even-numbered ones CAN and SPI.
        for (int i = 0; i < 200; ++i)
            m_prefix->writeFile(
                    QStringLiteral("C:\\Other\\M%1.mlk").arg(i),
                    definitionFile(QStringList{QStringLiteral("CAN"), QLatin1String(i % 2 ? "UART" : "SPI")}));
        // This file does not read as a definition; its error is expected among the unreadable ones
        // below.
        m_prefix->writeFile(QStringLiteral("C:\\Other\\Broken.mlk"), "<LIBRARIES>");
        QList<SearchSource> sources = {sourceOfFolder(QStringLiteral("mP - PIC"), QStringLiteral("C:\\Defs")),
                                       sourceOfFolder(QStringLiteral("mC - PIC"), QStringLiteral("C:\\Missing")),
                                       sourceOfFolder(QStringLiteral("mB - PIC"), QStringLiteral("C:\\Other"))};
        // The listing is taken now; the Other folder counts 201 files, the 200 plus Broken.
        QCOMPARE(sources.at(0).mcus, QStringList({"A", "B", "C", "D"}));
        QVERIFY(!sources.at(1).problem.isEmpty());
        QCOMPARE(sources.at(2).files.size(), 201);

        // Limit 0, so only exact matches are answered.
        NearMissSearch search(sources, QStringList{QStringLiteral("CAN"), QStringLiteral("UART")}, 0);
        m_prefix->makeDir(QStringLiteral("C:\\Elsewhere"));
        // The directory keeps switching until the search reports it has finished; answers must not
        // depend on which directory is current.
        while (!search.progress().finished) {
            platform::setCurrentDirectory(QStringLiteral("C:\\Elsewhere"));
            platform::setCurrentDirectory(QStringLiteral("C:\\Defs"));
        }
        // 205 is the 4 files in C:\Defs plus the 201 in C:\Other; the missing folder adds none.
        QCOMPARE(search.progress().checked, 205);
        QCOMPARE(search.progress().total, 205);
        QVERIFY(!search.isCancelled());
        QStringList found;
        for (const NearMiss &answer : search.answers().ordered())
            found.append(answer.type + QLatin1Char('/') + answer.mcu);
        // 101 answers: A, the only MCU in C:\Defs with both CAN and UART, plus the 100
        // odd-numbered M files.
        QCOMPARE(found.size(), 101);
        QCOMPARE(found.first(), QStringLiteral("mP - PIC/A"));
        QCOMPARE(found.at(1), QStringLiteral("mB - PIC/M1"));
        // The missing folder comes first as its type's problem, then the Broken file with its
        // message.
        QCOMPARE(search.unreadable().size(), 2);
        QCOMPARE(search.unreadable().at(0).type, QStringLiteral("mC - PIC"));
        QCOMPARE(search.unreadable().at(1).message, QStringLiteral("List index out of bounds (1)"));
        QVERIFY(search.unreadable().at(1).file.endsWith(QStringLiteral("\\Broken.mlk")));
    }

    // A folder that vanishes after it was listed is named once with the reason, not as one unreadable
    // file after another, and the other folders are still answered.
    void folderGoneDuringTheSearchIsNamedOnce_data()
    {
        // The folder is either removed or has a plain file put in its place.
        QTest::addColumn<bool>("replacedByAFile");
        QTest::newRow("removed") << false;
        QTest::newRow("replaced by a file") << true;
    }
    void folderGoneDuringTheSearchIsNamedOnce()
    {
        QFETCH(bool, replacedByAFile);
        const QString other = QStringLiteral("C:\\Other");
        for (int i = 0; i < 3; ++i)
            m_prefix->writeFile(other + QStringLiteral("\\M%1.mlk").arg(i), definitionFile({"CAN"}));
        const QList<SearchSource> sources = {sourceOfFolder(QStringLiteral("mB - PIC"), other),
                                             sourceOfFolder(QStringLiteral("mP - PIC"), QStringLiteral("C:\\Defs"))};
        QCOMPARE(sources.at(0).files.size(), 3);
        // The sources were built before the removal, so they still list three files there.
        QVERIFY(QDir(m_prefix->host(other)).removeRecursively());
        if (replacedByAFile)
            m_prefix->writeFile(other, "");

        NearMissSearch search(sources, QStringList{QStringLiteral("CAN")}, 0);
        QTRY_VERIFY(search.progress().finished);

        QCOMPARE(search.unreadable().size(), 1);
        QCOMPARE(search.unreadable().at(0).type, QStringLiteral("mB - PIC"));
        // An empty file field marks the folder as a whole rather than one of its files.
        QCOMPARE(search.unreadable().at(0).file, QString());
        const QString message = search.unreadable().at(0).message;
#ifdef Q_OS_WIN
        // Windows gives a file in a folder's place a reason of its own (Wine one it has no text for).
        if (replacedByAFile)
            QVERIFY2(message.startsWith(QStringLiteral("Cannot list the folder \"C:\\Other\". ")), qPrintable(message));
        else
#endif
            QCOMPARE(message, QStringLiteral("Cannot list the folder \"C:\\Other\". ") + platform::windowsReason(3));
        QStringList found;
        for (const NearMiss &answer : search.answers().ordered())
            found.append(answer.type + QLatin1Char('/') + answer.mcu);
        // The C:\Defs source is still answered: A and B have CAN, while D's "CAN " does not count.
        QCOMPARE(found, QStringList({"mP - PIC/A", "mP - PIC/B"}));
    }

    // Stopping hands over nothing more.
    void checkingStopsWhenAsked()
    {
        QList<qsizetype> seen;
        // Limit 0; the callback returns false at index 1, so indices 0 and 1 are seen and no more.
        checkRequirements(fullPaths({"A", "B", "C", "D"}), LibraryRequirements({"CAN"}), 0,
                          [&seen](qsizetype index, const RequirementCheck &) {
                              seen.append(index);
                              return index < 1;
                          });
        QCOMPARE(seen, (QList<qsizetype>{0, 1}));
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
            // A broken MCU has no start marker and never joins the expected list.
            if (broken.contains(i)) {
                m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + mcu + QStringLiteral(".mlk"),
                                    "<ALIAS>CAN</ALIAS>\r\n");
                continue;
            }
            // Every third lacks I2C, every fifth spells it in small letters.
            writeDefinition(mcu, {"CAN", i % 3 ? (i % 5 ? "I2C" : "i2c") : "SPI", QString::number(i)});
            // An MCU is expected if it has I2C in either case (i not a multiple of 3) and comes
            // before the first broken one.
            if (i % 3 && (broken.isEmpty() || i < broken.first()))
                expected.append(mcu);
        }
        // With no broken MCU no error is expected; otherwise the message of the first broken one.
        const QString expectedError = broken.isEmpty() ? QString() : QStringLiteral("List index out of bounds (2)");

        // Thirty runs, so that a different order of work among the reading threads would show as a
        // difference in results.
        for (int run = 0; run < 30; ++run) {
            QStringList found;
            QString error;
            try {
                // "can" is ticked in small letters while the files spell CAN, so the match also
                // ignores letter case here.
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
