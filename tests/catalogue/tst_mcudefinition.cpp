// SPDX-License-Identifier: MIT
#include "catalogue/McuDefinition.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "TestPrefix.h"

#include <QtTest>

#include <optional>

using namespace catalogue;

// ReadMcuLibraries on real files, opened by relative name in the current directory.
class TestMcuDefinition : public QObject {
    Q_OBJECT

private:
    // Engaged in init and reset in cleanup, so each test function and row starts with a fresh
    // prefix.
    std::optional<TestPrefix> m_prefix;

    // Joins the lines with CRLF and ends the last one too, as Latin-1 bytes.
    static QByteArray crlf(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

private slots:
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        // Names without a folder, such as "P18F452", resolve against C:\Defs from here on.
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    void cleanup() { m_prefix.reset(); }

    // Each row pairs file content with the names expected from it; together they spell out the
    // block rules the reader keeps.
    void blockRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QString head = QStringLiteral("<MCU>\r\n  <LIBRARIES>");
        QTest::newRow("two entries") << crlf({head, "<LIB>", "<ALIAS>CAN</ALIAS>", "<FILE>x</FILE>",
                                              "<ALIAS>UART</ALIAS>", "</LIB>", "</Libraries>"})
                                     << QStringList{"CAN", "UART"};
        QTest::newRow("blanks kept") << crlf({head, "    <ALIAS> SPI </ALIAS>"}) << QStringList{" SPI "};
        // Only the first tag pair on a line counts.
        QTest::newRow("two tag pairs on a line")
                << crlf({head, "<ALIAS>A</ALIAS><ALIAS>B</ALIAS>"}) << QStringList{"A"};
        // An entry tag without a closing tag takes the rest of the line, so a bare tag gives an
        // empty name.
        QTest::newRow("tag ends the line") << crlf({head, "<ALIAS>", "<ALIAS>x"}) << QStringList{"", "x"};
        QTest::newRow("entry on the start line not read")
                << crlf({"<LIBRARIES><ALIAS>no</ALIAS>", "<ALIAS>yes</ALIAS>"}) << QStringList{"yes"};
        // The line holding the end tag is still read; only lines after it are not.
        QTest::newRow("entry on the end line read")
                << crlf({head, "<ALIAS>A</ALIAS>", "<ALIAS>B</ALIAS></Libraries>", "<ALIAS>C</ALIAS>"})
                << QStringList{"A", "B"};
        QTest::newRow("entries before the block ignored")
                << crlf({"<ALIAS>early</ALIAS>", head, "<ALIAS>A</ALIAS>"}) << QStringList{"A"};
        QTest::newRow("lower-case entry tag")
                << crlf({head, "<alias>a</alias>", "<ALIAS>B</ALIAS>"}) << QStringList{"B"};
        // Only the mixed-case "</Libraries>" ends the block; "</LIBRARIES>" is ordinary text.
        QTest::newRow("capital end tag does not end") << crlf(
                {head, "<ALIAS>A</ALIAS>", "</LIBRARIES>", "<ALIAS>B</ALIAS>", "</Libraries>", "<ALIAS>C</ALIAS>"})
                                                      << QStringList{"A", "B"};
        QTest::newRow("no end marker runs to the end")
                << QByteArray("<LIBRARIES>\n<ALIAS>A</ALIAS>\n\n<ALIAS>B") << QStringList{"A", "B"};
        QTest::newRow("duplicates kept") << crlf({head, "<ALIAS>CAN</ALIAS>", "<ALIAS>CAN</ALIAS>"})
                                         << QStringList{"CAN", "CAN"};
        // Worked cut: 250 characters plus the 5 of "</ALI" make 255, so that part of the tag stays
        // in the name; 247 plus the whole 8-character "</ALIAS>" make 255, so the tag is found and
        // dropped.
        QTest::newRow("300 characters cut to 255")
                << crlf({head, "<ALIAS>" + QString(300, 'n') + "</ALIAS>"}) << QStringList{QString(255, 'n')};
        QTest::newRow("250 characters keep part of the tag")
                << crlf({head, "<ALIAS>" + QString(250, 'n') + "</ALIAS>"}) << QStringList{QString(250, 'n') + "</ALI"};
        QTest::newRow("247 characters exact")
                << crlf({head, "<ALIAS>" + QString(247, 'n') + "</ALIAS>"}) << QStringList{QString(247, 'n')};
        QTest::newRow("CR and LF line ends")
                << QByteArray("<LIBRARIES>\r<ALIAS>A</ALIAS>\n<ALIAS>B</ALIAS>\r\n") << QStringList{"A", "B"};
        // The explicit length 48 keeps the bytes after the NUL; B ends at the NUL, and C on the
        // next line is never reached.
        QTest::newRow("NUL ends the text")
                << QByteArray("<LIBRARIES>\n<ALIAS>A</ALIAS>\n<ALIAS>B\0</ALIAS>\n<ALIAS>C\n", 48)
                << QStringList{"A", "B"};
        // Without a mark the bytes decode as ANSI; the UTF-8 row gives the same name from its
        // multi-byte form.
        QTest::newRow("ANSI name") << QByteArray("<LIBRARIES>\n<ALIAS>Caf\xE9 \x80</ALIAS>\n")
                                   << QStringList{QStringLiteral("Caf\u00e9 \u20ac")};
        QTest::newRow("UTF-8 name") << QByteArray("\xEF\xBB\xBF<LIBRARIES>\n<ALIAS>Caf\xC3\xA9 \xE2\x82\xAC</ALIAS>\n")
                                    << QStringList{QStringLiteral("Caf\u00e9 \u20ac")};
        // Each UTF-16 row is 42 bytes: a 2-byte mark and twenty code units, the last being the
        // entry's name with no closing tag.
        QTest::newRow("UTF-16LE") << QByteArray(
                "\xFF\xFE<\0L\0I\0B\0R\0A\0R\0I\0E\0S\0>\0\n\0<\0A\0L\0I\0A\0S\0>\0\xE9\0", 42)
                                  << QStringList{QStringLiteral("\u00e9")};
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0<\0L\0I\0B\0R\0A\0R\0I\0E\0S\0>\0\n\0<\0A\0L\0I\0A\0S\0>\0x",
                                                42)
                                  << QStringList{QStringLiteral("x")};
        // An empty line after the marker gives no names and no error, unlike a marker on the
        // file's only line in missingStartLine.
        QTest::newRow("empty block line") << QByteArray("<LIBRARIES>\n\n") << QStringList{};
    }
    void blockRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\P18F452.mlk"), bytes);
        // Starting with "stale" shows the list is replaced, not appended to.
        QStringList libraries{"stale"};
        ReadMcuLibraries(QStringLiteral("P18F452"), libraries);
        QCOMPARE(libraries, expected);
    }

    // Files read one after another never see each other's bytes, whatever their sizes.
    void filesReadOneAfterAnother()
    {
        // 6 MiB of padding makes one file far larger than the rest, so bytes carried over from it
        // would show in the next results.
        const QByteArray padding(6 * 1024 * 1024, 'x');
        const QList<QPair<QByteArray, QStringList>> files = {
                {crlf({"<LIBRARIES>", "<ALIAS>A</ALIAS>", "<ALIAS>B</ALIAS>", "<ALIAS>C</ALIAS>"}), {"A", "B", "C"}},
                {crlf({"<LIBRARIES>", "<ALIAS>D</ALIAS>"}), {"D"}},
                {padding + crlf({"", "<LIBRARIES>", "<ALIAS>Big</ALIAS>"}), {"Big"}},
                {"<LIBRARIES>\n<ALIAS>E", {"E"}},
                {QByteArray(), {}},
                {crlf({"<LIBRARIES>", "<ALIAS>F</ALIAS>"}), {"F"}},
        };
        for (const auto &[bytes, expected] : files) {
            m_prefix->writeFile(QStringLiteral("C:\\Defs\\P.mlk"), bytes);
            QStringList libraries;
            // An empty file throws ListIndexError; the catch accepts that only for the empty
            // entry, whose expected list is empty as well.
            try {
                ReadMcuLibraries(QStringLiteral("P"), libraries);
            } catch (const platform::ListIndexError &) {
                QVERIFY(bytes.isEmpty());
            }
            QCOMPARE(libraries, expected);
        }
    }

    // Expected index, worked: with no marker it is the line count plus one (3 lines give 4,
    // "a\r\nb" gives 3, an empty file 1); with the marker on the last line it is the line count
    // (40, or 1 for the only line).
    void missingStartLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("index");
        QTest::newRow("empty file") << QByteArray() << 1;
        QTest::newRow("no marker, 3 lines") << QByteArray("a\r\nb\r\nc\r\n") << 4;
        QTest::newRow("no marker, last line unended") << QByteArray("a\r\nb") << 3;
        QTest::newRow("lower-case marker") << QByteArray("<libraries>\n<ALIAS>x\n") << 3;
        QByteArray forty;
        for (int i = 0; i < 39; ++i)
            forty += "<ALIAS>x</ALIAS>\r\n";
        QTest::newRow("marker on line 39 of 40") << forty + "<LIBRARIES>\r\n" << 40;
        QTest::newRow("marker on the only line") << QByteArray("<LIBRARIES>") << 1;
        // Four bytes with no break are one line, so 2.
        QTest::newRow("binary") << QByteArray("\x01\xFF\x80\x02", 4) << 2;
    }
    void missingStartLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, index);
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\P16.mlk"), bytes);
        QStringList libraries{"stale"};
        try {
            ReadMcuLibraries(QStringLiteral("P16"), libraries);
            QFAIL("no error");
        } catch (const platform::ListIndexError &error) {
            QCOMPARE(error.message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
        QVERIFY(libraries.isEmpty());
    }

    // Rows pair a given name with the file that must be opened: an extension is replaced by .mlk,
    // a dot in a folder name is left alone, and a full path keeps its own folder.
    void fileNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("bare name") << "P18F452"
                                   << "C:\\Defs\\P18F452.mlk";
        QTest::newRow("with extension") << "P18F452.mlk"
                                        << "C:\\Defs\\P18F452.mlk";
        QTest::newRow("other extension") << "A.B"
                                         << "C:\\Defs\\A.mlk";
        QTest::newRow("trailing dot") << "P18."
                                      << "C:\\Defs\\P18.mlk";
        QTest::newRow("dot in a folder name") << "sub.d\\X"
                                              << "C:\\Defs\\sub.d\\X.mlk";
        QTest::newRow("full path") << "C:\\Other\\Q.x"
                                   << "C:\\Other\\Q.mlk";
    }
    void fileNameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The file holds the name itself as its one entry, so reading it back proves which file
        // was opened.
        m_prefix->writeFile(file, "<LIBRARIES>\n<ALIAS>" + name.toLatin1() + "\n");
        QStringList libraries;
        ReadMcuLibraries(name, libraries);
        QCOMPARE(libraries, QStringList{name});
    }

    void unopenableFile_data()
    {
        // Covers nothing at the path, and a directory in its place.
        QTest::addColumn<bool>("directory");
        QTest::newRow("missing") << false;
        QTest::newRow("a directory") << true;
    }
    void unopenableFile()
    {
        QFETCH(bool, directory);
        if (directory)
            m_prefix->makeDir(QStringLiteral("C:\\Defs\\Gone.mlk"));
        QStringList libraries{"stale"};
        try {
            ReadMcuLibraries(QStringLiteral("Gone"), libraries);
            QFAIL("no error");
        } catch (const platform::FileOpenError &error) {
            // Only the start of the message is fixed; the whole message is printed on failure.
            QVERIFY2(error.message().startsWith(QStringLiteral("Cannot open file \"C:\\Defs\\Gone.mlk\". ")),
                     qPrintable(error.message()));
        }
        // The list is cleared even when the file cannot be opened.
        QVERIFY(libraries.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMcuDefinition)
#include "tst_mcudefinition.moc"
