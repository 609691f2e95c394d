// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueFiles.h"
#include "catalogue/LibraryCollector.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/Renewal.h"

#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"
#ifndef Q_OS_WIN
#include "SmallDisk.h"
#endif

#include <QScopeGuard>
#include <QtTest>

#include <cstdio>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace catalogue;

// Renewal and loading of the catalogue lists on a real prefix: definition files in C:\Defs (the
// current directory), catalogue files in C:\Start.
class TestRenewal : public QObject {
    Q_OBJECT

private:
    // Optional so that init() can build a fresh prefix before each test function and cleanup() can
    // destroy it afterwards, so every test starts from an empty C:\Defs and C:\Start.
    std::optional<TestPrefix> m_prefix;

    // Builds the file's content with definitionFile and writes it below C:\Defs. A name with a
    // backslash, such as sub\x.mlk, lands in a subfolder. ANSI is the default encoding; the tests
    // that need non-ANSI names pass Utf8.
    void writeDefinition(const QString &fileName, const QStringList &libraries,
                         platform::TextEncoding encoding = platform::TextEncoding::Ansi) const
    {
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + fileName, definitionFile(libraries, encoding));
    }
    // Records each MCU name as the scan reports it. This lets a test see how far the scan got even
    // when it ends in an exception and returns no result.
    static RenewalResult scanRecording(QStringList &listed)
    {
        return scanDefinitionFiles([&listed](const QString &mcu) { listed.append(mcu); });
    }

private slots:
    // Runs before each test function. Entering C:\Defs makes it the current directory, which is
    // the folder the renewal functions list.
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        // C:\Start has to exist before any save, because savingFailsWithoutFolder shows that a
        // save does not create a missing folder.
        m_prefix->makeDir(QStringLiteral("C:\\Start"));
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    // Destroys the prefix and everything written into it, so no file carries over to the next
    // test.
    void cleanup() { m_prefix.reset(); }

    // The catalogue name becomes the stem of both files, with _mcus.txt and _libs.txt appended.
    // The second row shows that a root start directory "C:\" still gets a backslash joined on,
    // giving two in a row.
    void cataloguePaths_data()
    {
        QTest::addColumn<QString>("startDir");
        QTest::addColumn<QString>("mcus");
        QTest::addColumn<QString>("libraries");
        QTest::newRow("plain") << "C:\\Start"
                               << "C:\\Start\\mC - dsPIC_mcus.txt"
                               << "C:\\Start\\mC - dsPIC_libs.txt";
        QTest::newRow("root keeps its delimiter") << "C:\\"
                                                  << "C:\\\\mC - dsPIC_mcus.txt"
                                                  << "C:\\\\mC - dsPIC_libs.txt";
    }
    void cataloguePaths()
    {
        QFETCH(QString, startDir);
        QFETCH(QString, mcus);
        QFETCH(QString, libraries);
        // Both paths come from one call, so the two catalogue files always sit side by side in
        // startDir.
        const CataloguePaths paths = cataloguePathsOf(startDir, QStringLiteral("mC - dsPIC"));
        QCOMPARE(paths.mcus, mcus);
        QCOMPARE(paths.libraries, libraries);
    }

    // Only the text after the last dot is dropped: "P18.F452.mlk" gives "P18.F452". A name without
    // a dot stays whole, and so does a dot followed later by a backslash, since "a.b\c" has no
    // extension.
    void mcuNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mcu");
        QTest::newRow("extension") << "P18F452.mlk"
                                   << "P18F452";
        QTest::newRow("two dots") << "P18.F452.mlk"
                                  << "P18.F452";
        QTest::newRow("no dot") << "P18F452"
                                << "P18F452";
        QTest::newRow("dot before a folder") << "a.b\\c"
                                             << "a.b\\c";
    }
    void mcuNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, mcu);
        QCOMPARE(mcuNameOf(fileName), mcu);
    }

    // Checks the listing against the scan in one folder. Only *.mlk names are listed, matched
    // without regard to case, so c.MLK counts. The order is A, b, c, which is case-insensitive.
    // The subfolder is not entered. MCU names are the file names without extension. The callback
    // sees them in listing order, and the libraries come back merged and sorted.
    void renewalListsAndCollects()
    {
        writeDefinition(QStringLiteral("b.mlk"), {"CAN", "UART"});
        writeDefinition(QStringLiteral("A.mlk"), {"UART", "I2C"});
        writeDefinition(QStringLiteral("c.MLK"), {"CAN"});
        // This file holds library markup, so only its .txt extension keeps it out of the listing.
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\notes.txt"), "<LIBRARIES>\r\n<ALIAS>USB\r\n");
        writeDefinition(QStringLiteral("sub\\x.mlk"), {"USB"});

        // The listing keeps the extension as it was spelled on disk; only the MCU names lose it.
        QCOMPARE(findDefinitionFiles(), (QStringList{"A.mlk", "b.mlk", "c.MLK"}));
        QStringList listed;
        const RenewalResult result = scanRecording(listed);
        QCOMPARE(result.mcus, (QStringList{"A", "b", "c"}));
        QCOMPARE(listed, result.mcus);
        // CAN appears in two files and UART in two, yet each appears once here.
        QCOMPARE(result.libraries, (QStringList{"CAN", "I2C", "UART"}));
    }

    // Two spellings of one name spread over many files, in the order the listing gives them: each is
    // listed once, next to the other, whatever order the sort left them in.
    void renewalListsEachSpellingOnce()
    {
        // Forty files, P00 to P39. When i%3 is 0 the file has "UART", otherwise "Uart". It also
        // has L0..L3 from i%4, and "ADC" for even i, "adc" for odd. For example, i=0 gives UART,
        // L0, ADC and i=1 gives Uart, L1, adc.
        for (int i = 0; i < 40; ++i) {
            writeDefinition(QStringLiteral("P%1.mlk").arg(i, 2, 10, QLatin1Char('0')),
                            {i % 3 ? "Uart" : "UART", QStringLiteral("L%1").arg(i % 4), i % 2 ? "adc" : "ADC"});
        }
        const RenewalResult result = scanDefinitionFiles();
        QCOMPARE(result.mcus.size(), 40);
        // Spellings that differ only in case sit next to each other, with the code-unit-smaller
        // one first. So ADC comes before adc and UART before Uart, however the files interleave
        // them.
        QCOMPARE(result.libraries, (QStringList{"ADC", "adc", "L0", "L1", "L2", "L3", "UART", "Uart"}));
    }

    // Two ways an entry named like a definition file can be unreadable. Each raises a different
    // error type.
    void renewalFailsAtUnreadableEntry_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("sub-directory named like a definition file") << true;
        QTest::newRow("file without start marker") << false;
    }
    void renewalFailsAtUnreadableEntry()
    {
        QFETCH(bool, directory);
        // A and C surround the broken B, so the listing order A, B, C puts it in the middle.
        writeDefinition(QStringLiteral("A.mlk"), {"CAN"});
        writeDefinition(QStringLiteral("C.mlk"), {"UART"});
        if (directory)
            m_prefix->makeDir(QStringLiteral("C:\\Defs\\B.mlk"));
        else
            m_prefix->writeFile(QStringLiteral("C:\\Defs\\B.mlk"), "<ALIAS>CAN</ALIAS>\r\n");
        QStringList listed;
        try {
            // A return from here, instead of an exception, is a failure.
            scanRecording(listed);
            QFAIL("the renewal read past a broken entry");
        } catch (const platform::FileOpenError &error) {
            // A directory fails at the open. Only the start of the message is compared, because
            // the reason text after it comes from the system.
            QVERIFY(directory);
            QVERIFY2(error.message().startsWith(QStringLiteral("Cannot open file \"C:\\Defs\\B.mlk\".")),
                     qPrintable(error.message()));
        } catch (const platform::ListIndexError &error) {
            // A file without the start marker gets through the open and fails while its lines are
            // read, with this exact message.
            QVERIFY(!directory);
            QCOMPARE(error.message(), QStringLiteral("List index out of bounds (2)"));
        }
        // The failing MCU was listed before its file was read; the one after it never was.
        QCOMPARE(listed, (QStringList{"A", "B"}));
    }

    // What is no regular file, or far larger than any definition file, fails the renewal like an
    // unreadable file, with its path and why, instead of a wait without end or memory running out.
    void renewalRefusesNonRegularAndHugeFiles_data()
    {
        // Each row gives the entry to put at B.mlk and the reason expected after the path. Only
        // POSIX hosts get the pipe and the link to /dev/zero. Every host gets a file one byte past
        // the 16777216-byte limit.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
#ifndef Q_OS_WIN // pipes and devices are no entries of a Windows folder
        QTest::newRow("pipe") << "fifo"
                              << "It is not a regular file (a pipe, device or socket).";
        QTest::newRow("link to an endless device") << "zero"
                                                   << "It is not a regular file (a pipe, device or socket).";
#endif
        QTest::newRow("far too large") << "huge"
                                       << "The file is larger than 16777216 bytes, more than a file of its kind holds.";
    }
    void renewalRefusesNonRegularAndHugeFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        writeDefinition(QStringLiteral("A.mlk"), {"CAN"});
        // The host path is encoded to local bytes for the POSIX calls below.
        const QByteArray path = QFile::encodeName(m_prefix->host(QStringLiteral("C:\\Defs\\B.mlk")));
        if (kind == QLatin1String("huge")) {
            QFile file(QFile::decodeName(path));
            // Grows the empty file to 16777217 bytes (16 * 1024 * 1024 + 1), one past the limit
            // named in the message.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(16) * 1024 * 1024 + 1));
        }
#ifndef Q_OS_WIN
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        else
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
#endif
        try {
            scanDefinitionFiles();
            QFAIL("the renewal read what is no definition file");
        } catch (const platform::FileOpenError &error) {
            // The message names the Windows path, not the host path. The row's reason follows it
            // after a space.
            QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:\\Defs\\B.mlk\". ") + reason);
        }
    }

    // A file name that is not UTF-8 is listed and read by its own bytes, so the type stays whole.
    void renewalReadsNamesThatAreNotUtf8()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names files in UTF-16: no name is bytes that are not UTF-8");
#else
        // A second, valid file comes first, so the scan must get past it and also read the name
        // with the odd byte.
        writeDefinition(QStringLiteral("A.mlk"), {"CAN"});
        // The name is "B" followed by the single byte 0xE9, which is not valid UTF-8 on its own.
        const QByteArray path = QFile::encodeName(m_prefix->host(QStringLiteral("C:\\Defs"))) + "/B\xe9.mlk";
        // Written with fopen from raw bytes, because a QString name would pass through UTF-8 and
        // could not yield this byte.
        FILE *file = std::fopen(path.constData(), "wb");
        QVERIFY(file);
        const QByteArray content = definitionFile({"LATIN"});
        QCOMPARE(std::fwrite(content.constData(), 1, size_t(content.size()), file), size_t(content.size()));
        std::fclose(file);
        // Qt's own clean-up cannot name a file whose name is not UTF-8.
        const auto removeFile = qScopeGuard([&path] { ::unlink(path.constData()); });
        const RenewalResult result = scanDefinitionFiles();
        // The expected name has the lone byte 0xE9 as the character U+F0E9, in place of a
        // replacement character that would lose it.
        const QString mcu = QStringLiteral("B") + QChar(0xF0E9);
        QCOMPARE(result.mcus, (QStringList{"A", mcu}));
        QCOMPARE(result.libraries, (QStringList{"CAN", "LATIN"}));
        QStringList libraries;
        // Reading by the listed MCU name reaches the same file. This shows the name maps back to
        // its original bytes.
        ReadMcuLibraries(mcu, libraries);
        QCOMPARE(libraries, QStringList{"LATIN"});
#endif
    }

    // Files are read on several threads, yet every run ends as the sequential steps do: the MCUs
    // listed up to the first broken file in listing order, its message, or the whole result.
    void renewalOfManyFilesAsSequential_data()
    {
        // Each index in broken gets a file without the start marker. The rows place the errors at
        // the start, middle and end, and one row has two.
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("broken"); // files without start marker
        QTest::newRow("one file") << 1 << QList<int>{};
        QTest::newRow("many files") << 120 << QList<int>{};
        QTest::newRow("error in the middle") << 120 << QList<int>{60};
        QTest::newRow("error in the last file") << 120 << QList<int>{119};
        QTest::newRow("error in the only file") << 1 << QList<int>{0};
        QTest::newRow("two errors") << 120 << QList<int>{40, 90};
    }
    void renewalOfManyFilesAsSequential()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, broken);
        for (int i = 0; i < count; ++i) {
            // Three-digit padding, P000 to P119, makes the sorted listing follow the index order.
            const QString fileName = QStringLiteral("P%1.mlk").arg(i, 3, 10, QLatin1Char('0'));
            if (broken.contains(i))
                m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + fileName, "<ALIAS>CAN</ALIAS>\r\n");
            else
                writeDefinition(fileName,
                                {QStringLiteral("L%1").arg(i % 9), i % 5 ? "Uart" : "UART", QString::number(i % 13)});
        }

        // The sequential steps, one file after another.
        const QStringList files = findDefinitionFiles();
        // These are the expected values, built one file at a time. Each MCU is appended before its
        // file is read, so the broken file's MCU is included, and the loop stops at the first
        // error. With broken {40, 90}, only file 40's message is expected, and 41 MCUs are listed,
        // P000 to P040.
        QStringList expectedListed;
        QStringList collected;
        QString expectedError;
        for (const QString &fileName : files) {
            expectedListed.append(mcuNameOf(fileName));
            QStringList libraries;
            try {
                ReadMcuLibraries(fileName, libraries);
            } catch (const platform::Error &error) {
                expectedError = error.message();
                break;
            }
            collected += libraries;
        }
        // Guards the test itself: there is an expected error exactly when the row has a broken
        // file.
        QCOMPARE(expectedError.isEmpty(), broken.isEmpty());

        // Thirty runs, because the threaded reading may order its work differently each time.
        // Every run must match the sequential result.
        for (int run = 0; run < 30; ++run) {
            QStringList listed;
            QString error;
            RenewalResult result;
            try {
                result = scanRecording(listed);
            } catch (const platform::Error &raised) {
                error = raised.message();
            }
            QCOMPARE(error, expectedError);
            QCOMPARE(listed, expectedListed);
            if (expectedError.isEmpty()) {
                QCOMPARE(result.mcus, expectedListed);
                // The libraries must equal the merge of all collected lists, taken in listing
                // order.
                QCOMPARE(result.libraries, distinctLibraries(collected));
            }
        }
    }

    // An empty folder gives empty lists. Saving them writes two files of zero bytes, with no mark
    // and no line break, and loading those files gives empty lists, not a single empty name.
    void emptyDirectoryGivesEmptyFiles()
    {
        const RenewalResult result = scanDefinitionFiles();
        QVERIFY(result.mcus.isEmpty());
        QVERIFY(result.libraries.isEmpty());

        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mP - PIC"));
        CatalogueStore store;
        store.saveMcus(paths.mcus, result.mcus);
        store.saveLibraries(paths.libraries, result.libraries);
        QVERIFY(QFileInfo::exists(m_prefix->host(paths.mcus)));
        QCOMPARE(QFileInfo(m_prefix->host(paths.mcus)).size(), 0);
        QCOMPARE(QFileInfo(m_prefix->host(paths.libraries)).size(), 0);
        QVERIFY(store.loadMcus(paths.mcus).isEmpty());
        QVERIFY(store.loadLibraries(paths.libraries).isEmpty());
    }

    // distinctLibraries keeps each exact spelling once. Case forms stay apart, and so does a
    // trailing blank. Equal spellings group together, in code-unit order:
    // {"uart","CAN","Uart","CAN","UART","uart","Uart"} gives CAN, UART, Uart, uart. An empty name
    // is kept once and sorts first.
    void exactRepeatWalk_data()
    {
        QTest::addColumn<QStringList>("collected");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("interleaved case forms") << QStringList{"Uart", "UART", "Uart"} << QStringList{"UART", "Uart"};
        QTest::newRow("same case once") << QStringList{"CAN", "CAN", "CAN", "I2C"} << QStringList{"CAN", "I2C"};
        QTest::newRow("case forms side by side")
                << QStringList{"Lcd", "Lcd", "LCD", "LCD"} << QStringList{"LCD", "Lcd"};
        QTest::newRow("trailing blank differs") << QStringList{"SPI", "SPI "} << QStringList{"SPI", "SPI "};
        QTest::newRow("each spelling once, in code-unit order")
                << QStringList{"uart", "CAN", "Uart", "CAN", "UART", "uart", "Uart"}
                << QStringList{"CAN", "UART", "Uart", "uart"};
        // Ü (U+00DC) comes before ü (U+00FC) by code unit, so ÜBER and Über come before über.
        QTest::newRow("spelling order beyond ASCII")
                << QStringList{QString::fromUtf8("ÜBER"), QString::fromUtf8("über"), QString::fromUtf8("Über")}
                << QStringList{QString::fromUtf8("ÜBER"), QString::fromUtf8("Über"), QString::fromUtf8("über")};
        QTest::newRow("empty names") << QStringList{"", "", "ADC"} << QStringList{"", "ADC"};
        QTest::newRow("only empty names") << QStringList{"", ""} << QStringList{""};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void exactRepeatWalk()
    {
        QFETCH(QStringList, collected);
        QFETCH(QStringList, expected);
        QCOMPARE(distinctLibraries(collected), expected);
    }

    // Checks the order property directly. Each neighbour pair is ascending under
    // platform::compareText and not identical, and then the exact list is compared.
    void distinctLibrariesKeepsEachSpellingOnce()
    {
        const QStringList collected{"UART", "CAN", "I2C", "CAN", "UART", "ADC", "uart", "I2C"};
        const QStringList distinct = distinctLibraries(collected);
        for (qsizetype i = 1; i < distinct.size(); ++i) {
            QVERIFY2(platform::compareText(distinct.at(i - 1), distinct.at(i)) <= 0, qPrintable(distinct.join(',')));
            QVERIFY2(distinct.at(i - 1) != distinct.at(i), qPrintable(distinct.join(',')));
        }
        QCOMPARE(distinct, (QStringList{"ADC", "CAN", "I2C", "UART", "uart"}));
    }

    // Names are told apart by their text, never by where it is stored.
    void distinctLibrariesComparesTexts()
    {
        // Both strings point into one buffer: uart is its first 4 units, "UART", and uartx is all
        // 5, "UARTX". A separately stored "UART" is added too. The expected result has UART once,
        // so the comparison goes by content and length.
        static const char16_t stored[] = u"UARTX";
        const QString uart = QString::fromRawData(reinterpret_cast<const QChar *>(stored), 4);
        const QString uartx = QString::fromRawData(reinterpret_cast<const QChar *>(stored), 5);
        const QStringList collected{uart, uartx, QStringLiteral("CAN"), QString(QStringLiteral("UART")), uart};
        QCOMPARE(distinctLibraries(collected), (QStringList{"CAN", "UART", "UARTX"}));
    }

    // Each listed library with the number of MCUs that have it, as a match over all MCUs would find.
    void mcusPerLibrary_data()
    {
        // Each row gives each MCU's library list, followed by the distinct libraries and how many
        // MCUs have each one. A library repeated within one MCU counts once: {CAN,CAN},{CAN} gives
        // 2. All case forms of a name share one count: Uart, UART and uart each get 3, from MCUs
        // 0, 1 and 3.
        QTest::addColumn<QList<QStringList>>("mcus"); // each MCU's libraries
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("each MCU once") << QList<QStringList>{{"CAN", "UART"}, {"UART", "I2C"}, {"CAN"}}
                                       << QStringList{"CAN", "I2C", "UART"} << QList<int>{2, 1, 2};
        QTest::newRow("listed twice in one MCU")
                << QList<QStringList>{{"CAN", "CAN"}, {"CAN"}} << QStringList{"CAN"} << QList<int>{2};
        QTest::newRow("case forms share their count")
                << QList<QStringList>{{"Uart"}, {"UART"}, {"ADC"}, {"uart", "UART"}}
                << QStringList{"ADC", "UART", "Uart", "uart"} << QList<int>{1, 3, 3, 3};
        QTest::newRow("trailing blank is another library") << QList<QStringList>{{"SPI"}, {"SPI "}, {"SPI", "SPI "}}
                                                           << QStringList{"SPI", "SPI "} << QList<int>{2, 2};
        QTest::newRow("MCU without libraries")
                << QList<QStringList>{{}, {"ADC"}, {}} << QStringList{"ADC"} << QList<int>{1};
        QTest::newRow("empty name") << QList<QStringList>{{""}, {"ADC", ""}} << QStringList{"", "ADC"}
                                    << QList<int>{2, 1};
        QTest::newRow("no MCU") << QList<QStringList>{} << QStringList{} << QList<int>{};
    }
    void mcusPerLibrary()
    {
        QFETCH(QList<QStringList>, mcus);
        QFETCH(QStringList, libraries);
        QFETCH(QList<int>, counts);
        LibraryCollector collector;
        for (const QStringList &mcu : mcus)
            collector.add(mcu);
        // The counts run parallel to counted.libraries, and that list must equal distinct() on the
        // same collector.
        const LibraryCollector::Counted counted = collector.distinctCounted();
        QCOMPARE(counted.libraries, libraries);
        QCOMPARE(counted.libraries, collector.distinct());
        QList<int> found;
        // The counts are qsizetype; they are narrowed to int to compare with the row.
        for (qsizetype count : counted.mcuCounts)
            found.append(int(count));
        QCOMPARE(found, counts);
    }

    // The store remembers how it loaded each file. The MCU list has no mark, so it is saved back
    // as Windows-1252 and é becomes the byte 0xE9. The library list began with the UTF-8 mark, so
    // it is saved back with the mark, and é becomes 0xC3 0xA9.
    void encodingsAreRemembered()
    {
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mB - PIC32"));
        m_prefix->writeFile(QStringLiteral("C:\\Start\\mB - PIC32_mcus.txt"), "Old\r\n");
        m_prefix->writeFile(QStringLiteral("C:\\Start\\mB - PIC32_libs.txt"), "\xEF\xBB\xBFOld\r\n");
        // The definition file is UTF-8, so the library "Café" reaches the scan intact.
        writeDefinition(QStringLiteral("P32Caf\xE9.mlk"), {QStringLiteral("Caf\u00e9"), "CAN"},
                        platform::TextEncoding::Utf8);

        CatalogueStore store;
        QCOMPARE(store.loadMcus(paths.mcus), QStringList{"Old"});
        QCOMPARE(store.loadLibraries(paths.libraries), QStringList{"Old"});
        const RenewalResult result = scanDefinitionFiles();
        store.saveMcus(paths.mcus, result.mcus);
        store.saveLibraries(paths.libraries, result.libraries);
        QCOMPARE(m_prefix->readFile(paths.mcus), QByteArray("P32Caf\xE9\r\n"));
        QCOMPARE(m_prefix->readFile(paths.libraries), QByteArray("\xEF\xBB\xBF"
                                                                 "Caf\xC3\xA9\r\nCAN\r\n"));

        // A store that has loaded nothing writes Windows-1252 without a mark.
        CatalogueStore fresh;
        fresh.saveLibraries(paths.libraries, result.libraries);
        QCOMPARE(m_prefix->readFile(paths.libraries), QByteArray("Caf\xE9\r\nCAN\r\n"));
    }

    // A list with a name outside Windows-1252 is written in UTF-8 with its mark; one whose names all
    // fit stays ANSI, byte for byte. Either way the next start loads the names as they were.
    void namesOutsideAnsiComeBack_data()
    {
        // Each row gives a definition file name, one extra library, and the exact bytes expected
        // in the two catalogue files.
        QTest::addColumn<QString>("mcuFile");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("mcus");
        QTest::addColumn<QByteArray>("libraries");

        // Both the Greek MCU name and the Greek library fall outside Windows-1252, so both files
        // get the mark and UTF-8.
        QTest::newRow("Greek names")
                << QStringLiteral("P18F\u0395\u03BB.mlk")
                << QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC")
                << QByteArray("\xEF\xBB\xBF"
                              "P18F\xCE\x95\xCE\xBB\r\n")
                << QByteArray("\xEF\xBB\xBF"
                              "CAN\r\n\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\r\n");
        // The encoding is chosen per file: the Greek MCU makes the MCU list UTF-8, while Café
        // keeps the library list ANSI.
        QTest::newRow("Greek MCU, ANSI library") << QStringLiteral("P18F\u03A9.mlk") << QStringLiteral("Caf\u00E9")
                                                 << QByteArray("\xEF\xBB\xBF"
                                                               "P18F\xCE\xA9\r\n")
                                                 << QByteArray("Caf\xE9\r\nCAN\r\n");
        // Ä, € and Š all exist in Windows-1252, as the bytes 0xC4, 0x80 and 0x8A, so both lists
        // stay without a mark.
        QTest::newRow("names that fit ANSI") << QStringLiteral("P18F\u00C4\u20AC.mlk") << QStringLiteral("\u0160tart")
                                             << QByteArray("P18F\xC4\x80\r\n") << QByteArray("CAN\r\n\x8Atart\r\n");
        // U+1F600 is a surrogate pair in UTF-16 and has no Windows-1252 byte. The library list
        // becomes four-byte UTF-8, while the MCU list P18F stays ANSI.
        QTest::newRow("a character outside the Basic Multilingual Plane")
                << QStringLiteral("P18F.mlk") << QStringLiteral("Lib\U0001F600") << QByteArray("P18F\r\n")
                << QByteArray("\xEF\xBB\xBF"
                              "CAN\r\nLib\xF0\x9F\x98\x80\r\n");
    }

    void namesOutsideAnsiComeBack()
    {
        QFETCH(QString, mcuFile);
        QFETCH(QString, library);
        QFETCH(QByteArray, mcus);
        QFETCH(QByteArray, libraries);
        writeDefinition(mcuFile, {"CAN", library}, platform::TextEncoding::Utf8);
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mC - PIC"));
        const RenewalResult result = scanDefinitionFiles();
        CatalogueStore store;
        store.saveMcus(paths.mcus, result.mcus);
        store.saveLibraries(paths.libraries, result.libraries);
        QCOMPARE(m_prefix->readFile(paths.mcus), mcus);
        QCOMPARE(m_prefix->readFile(paths.libraries), libraries);

        // A new store has loaded nothing before, as at the next program start. It must still
        // recognise both encodings from the bytes alone.
        CatalogueStore nextStart;
        QCOMPARE(nextStart.loadMcus(paths.mcus), result.mcus);
        QCOMPARE(nextStart.loadLibraries(paths.libraries), result.libraries);
        // The MCU name is the file name without its four-character ".mlk".
        QCOMPARE(result.mcus, QStringList{mcuFile.chopped(4)});
    }

    // On a full disk a catalogue file keeps its old content and the save fails with the system's reason.
    void fullDiskKeepsCatalogueFile()
    {
#ifdef Q_OS_WIN
        QSKIP("a small disk of the test's own is a Linux tmpfs");
#else
        // Mounts a small file system over the host folder behind C:\Start. This takes root, so
        // without it the test is skipped.
        SmallDisk disk(m_prefix->host(QStringLiteral("C:\\Start")));
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here (this takes root)");
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mC - PIC"));
        // The old content is written while there is still room, so it is there to be kept.
        m_prefix->writeFile(paths.mcus, "P16F84A\r\n");
        // After fill, the 1000 names, from P18F0 to P18F999, cannot fit in what is left.
        disk.fill();
        QStringList mcus;
        for (int i = 0; i < 1000; ++i)
            mcus.append(QStringLiteral("P18F%1").arg(i));
        CatalogueStore store;
        QString message;
        try {
            store.saveMcus(paths.mcus, mcus);
        } catch (const platform::FileCreateError &error) {
            message = error.message();
        }
        // The message gives the Windows path and the system's reason in Windows wording.
        QCOMPARE(message, QStringLiteral("Cannot create file \"C:\\Start\\mC - PIC_mcus.txt\". "
                                         "There is not enough space on the disk."));
        // The old bytes are still there, so the failed save did not cut the existing file short.
        QCOMPARE(m_prefix->readFile(paths.mcus), QByteArray("P16F84A\r\n"));
#endif
    }

    // Loading neither sorts nor merges. In the MCU list, CRLF, a lone LF and a lone CR each end a
    // line, an empty line becomes an empty name, and a final line end adds no extra entry.
    void loadingTakesFilesAsTheyAre()
    {
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mP - dsPIC"));
        m_prefix->writeFile(QStringLiteral("C:\\Start\\mP - dsPIC_mcus.txt"), "Z\r\n\r\nA\nA\r");
        // As an older version wrote it (a spelling listed again after another), then edited by hand.
        m_prefix->writeFile(QStringLiteral("C:\\Start\\mP - dsPIC_libs.txt"),
                            "UART\r\nCAN\r\nCAN \r\nCAN\r\nUart\r\nUART\r\nUart\r\n");
        CatalogueStore store;
        QCOMPARE(store.loadMcus(paths.mcus), (QStringList{"Z", "", "A", "A"}));
        QCOMPARE(store.loadLibraries(paths.libraries),
                 (QStringList{"UART", "CAN", "CAN ", "CAN", "Uart", "UART", "Uart"}));
    }

    // The MCU list loads on its own. The missing library file then fails with the Windows wording
    // for a missing file.
    void loadingFailsAtMissingLibraryFile()
    {
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Start"), QStringLiteral("mC - PIC"));
        m_prefix->writeFile(QStringLiteral("C:\\Start\\mC - PIC_mcus.txt"), "P16\r\n");
        CatalogueStore store;
        QCOMPARE(store.loadMcus(paths.mcus), QStringList{"P16"});
        try {
            store.loadLibraries(paths.libraries);
            QFAIL("loaded a missing file");
        } catch (const platform::FileOpenError &error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:\\Start\\mC - PIC_libs.txt\". "
                                                     "The system cannot find the file specified."));
        }
    }

    // C:\Missing is never created. Only the start of the message is compared, because the reason
    // comes from the system.
    void savingFailsWithoutFolder()
    {
        const CataloguePaths paths = cataloguePathsOf(QStringLiteral("C:\\Missing"), QStringLiteral("mC - PIC"));
        CatalogueStore store;
        try {
            store.saveMcus(paths.mcus, {"P16"});
            QFAIL("wrote into a missing folder");
        } catch (const platform::FileCreateError &error) {
            QVERIFY2(error.message().startsWith(
                             QStringLiteral("Cannot create file \"C:\\Missing\\mC - PIC_mcus.txt\". ")),
                     qPrintable(error.message()));
        }
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestRenewal)
#include "tst_renewal.moc"
