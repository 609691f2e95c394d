// SPDX-License-Identifier: MIT
#include "PlainReader.h"

#include "catalogue/LibraryBlock.h"
#include "catalogue/McuDefinition.h"

#include "TestPrefix.h"
#include "platform/TextFile.h"

#include "platform/Errors.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace catalogue;

// The reader works on raw bytes and decodes only the names; every result it gives must be the one the
// literal rules give over the decoded lines.
class TestLibrarySameness : public QObject {
    Q_OBJECT

private:
    // The names, or the error message, as one comparable text.
    static QString outcome(const std::function<QStringList()> &read)
    {
        // Catching the library's error type turns a failure into text too, so two readers agree
        // only when they fail with the same message, not merely when both fail.
        try {
            const QStringList names = read();
            // The count comes first so that no names and one empty name stay apart: "names(0)"
            // against "names(1)|".
            QString joined = QStringLiteral("names(%1)").arg(names.size());
            for (const QString &name : names)
                joined += QLatin1Char('|') + name;
            return joined;
        } catch (const platform::Error &error) {
            return QStringLiteral("error: ") + error.message();
        }
    }
    // Created afresh in init for each test function and data row and dropped in cleanup;
    // compareReaders and readingStopsAfterTheBlock write their files through it.
    std::unique_ptr<TestPrefix> m_prefix;

    // The reader on the bytes in memory and on a file holding them (read in pieces, up to the block's
    // end) must both give what the plain rules give over the whole text.
    void compareReaders(const QByteArray &bytes) const
    {
        // plainLibraryBlockNames gives the reference result; libraryBlockNames works on the same
        // bytes in memory.
        const QString plain = outcome([&] { return plainLibraryBlockNames(bytes); });
        const QString fast = outcome([&] { return libraryBlockNames(bytes); });
        // The same bytes go to a file under the prefix, so definitionFileLibraries reads them from
        // disk by the Windows-style path.
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\X.mlk"), bytes);
        const QString fromFile = outcome([] { return definitionFileLibraries(QStringLiteral("C:\\Defs\\X.mlk")); });
        // Removed rather than overwritten: a file cut to nothing and written again is flushed to disk.
        QFile::remove(m_prefix->host(QStringLiteral("C:\\Defs\\X.mlk")));
        // Each reader is checked against the plain result in turn, and the first mismatch ends the
        // test function.
        for (const auto &[what, result] : {std::pair{"fast", fast}, std::pair{"file", fromFile}}) {
            if (result != plain) {
                // The report holds the size, at most the first 240 bytes in hex and both outcomes,
                // so a failing random file can be rebuilt from the log.
                const QByteArray report = "file of " + QByteArray::number(bytes.size()) + " bytes "
                                          + bytes.left(240).toHex(' ') + "\n " + what + ":  " + result.toUtf8()
                                          + "\n plain: " + plain.toUtf8();
                // QFAIL returns only from compareReaders, so callers that loop check
                // QTest::currentTestFailed to stop.
                QFAIL(report.constData());
            }
        }
    }

    // The text's byte-order mark, then padding in its encoding ("x" units without a break, so the
    // first line grows), then the rest: moves every tag of the text by the padding's length.
    static QByteArray padded(const QByteArray &bytes, qsizetype units)
    {
        // Keeping the mark first leaves the file's encoding as it was, and the padding is encoded
        // the same way as the text after it.
        const platform::TextEncoding encoding = platform::markedEncoding(bytes);
        const qsizetype mark = platform::byteOrderMark(encoding).size();
        // units counts characters, not bytes: in UTF-16 each padding unit takes two bytes.
        const QByteArray padding = platform::encodeBytes(QString(units, QLatin1Char('x')), encoding);
        return bytes.left(mark) + padding + bytes.mid(mark);
    }

    // Concatenates times copies of piece; zero or fewer times gives an empty array.
    static QByteArray repeated(const QByteArray &piece, int times)
    {
        QByteArray bytes;
        for (int i = 0; i < times; ++i)
            bytes += piece;
        return bytes;
    }
    // Builds UTF-16 bytes by hand, mark first, then each code unit in the chosen byte order; code
    // units pass through unchecked, so unpaired surrogates reach the bytes.
    static QByteArray utf16(const QString &text, bool littleEndian)
    {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                                  : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return bytes;
    }

    // Builds a file from 1 to 39 pieces, each one fragment from the list or, one time in twelve, a
    // run of 60 to 299 copies of one short sequence, which can reach past the 255-character cut.
    static QByteArray randomFile(QRandomGenerator &random)
    {
        // Fragments listed more than once are drawn more often. The list mixes tags in both letter
        // cases, unclosed tags, the end tag in two halves that can meet, each kind of line break,
        // a NUL, plain names, and byte sequences both valid and broken, marks among them.
        static const QList<QByteArray> pieces = {
                "<LIBRARIES>",
                "<LIBRARIES>",
                "</Libraries>",
                "</LIBRARIES>",
                "<ALIAS>",
                "<ALIAS>",
                "<ALIAS>",
                "</ALIAS>",
                "</ALIAS>",
                "<alias>",
                "</ALIAS",
                "<ALIAS",
                "\r\n",
                "\r\n",
                "\r",
                "\n",
                "\n",
                QByteArray("\0", 1),
                "CAN",
                "UART",
                " ",
                "Lcd",
                "\xE9",
                "\xC3\xA9",
                "\xE2\x82\xAC",
                "\xF0\x9D\x84\x9E",
                "\x80",
                "\xE2\x82",
                "\xF0\x9D",
                "\xC0\xAF",
                "\xED\xA0\x80",
                "\xF4\x90\x80\x80",
                "\xEF\xBB\xBF",
                "\xFF\xFE",
                "\xFE\xFF",
                "\x81\x8D\x8F\x90\x9D",
                "</Lib",
                "raries>",
        };
        QByteArray body;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i) {
            if (random.bounded(12) == 0) {
                static const QList<QByteArray> runs = {"a", "\xC3\xA9", "\xE9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"};
                body += repeated(runs.at(random.bounded(runs.size())), random.bounded(60, 300));
            } else {
                body += pieces.at(random.bounded(pieces.size()));
            }
        }
        // Case 0 (one in six) adds a UTF-8 mark, cases 1 and 2 (two in six) re-encode as UTF-16,
        // and the other three leave the bytes unmarked.
        switch (random.bounded(6)) {
        case 0:
            return "\xEF\xBB\xBF" + body;
        case 1:
        case 2: {
            // The body is decoded as UTF-8 first, so broken sequences reach the UTF-16 file as
            // whatever fromUtf8 makes of them.
            QString text = QString::fromUtf8(body);
            // One time in three an unpaired surrogate from 0xD800 to 0xDFFF goes in at a random
            // place.
            if (random.bounded(3) == 0 && !text.isEmpty())
                text.insert(random.bounded(text.size()), QChar(0xD800 + random.bounded(0x800)));
            // Byte order is chosen at random, and one time in three an extra byte leaves an odd
            // byte count.
            QByteArray bytes = utf16(text, random.bounded(2) == 0);
            if (random.bounded(3) == 0)
                bytes += 'x';
            return bytes;
        }
        default:
            return body;
        }
    }

private slots:
    // Each test function and data row gets a fresh prefix, so no file from an earlier row lingers.
    void init()
    {
        m_prefix = std::make_unique<TestPrefix>();
        QVERIFY(m_prefix->isValid());
    }
    void cleanup() { m_prefix.reset(); }

    // Each row is a whole file fed to all three readers, aimed at line breaks, NULs, marks,
    // encodings and the 255-character cut.
    void trickyFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A started block with one entry, to which later rows append lines.
        const QByteArray block = "<LIBRARIES>\r\n<ALIAS>CAN</ALIAS>\r\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one break") << QByteArray("\n");
        QTest::newRow("marker alone") << QByteArray("<LIBRARIES>");
        QTest::newRow("marker then break") << QByteArray("<LIBRARIES>\r\n");
        QTest::newRow("marker then empty line") << QByteArray("<LIBRARIES>\r\n\r\n");
        QTest::newRow("lone CRs and LFs") << QByteArray("x\r<LIBRARIES>\r\r\n<ALIAS>A</ALIAS>\n\r<ALIAS>B");
        QTest::newRow("CR at the end after the marker") << QByteArray("a\n<LIBRARIES>\r");
        // The explicit length keeps the NUL and the bytes after it, where a C string would end.
        QTest::newRow("NUL before the marker") << QByteArray("ab\0<LIBRARIES>\r\n<ALIAS>A\r\n", 25);
        QTest::newRow("NUL in the block")
                << QByteArray("<LIBRARIES>\r\n<ALIAS>A</ALIAS>\r\n<ALIAS>B\0C</ALIAS>\r\n<ALIAS>D\r\n", 58);
        QTest::newRow("NUL right after the marker line") << QByteArray("<LIBRARIES>\r\n\0<ALIAS>A\r\n", 24);
        // Repeated marks, and files holding nothing but marks, probe where the mark ends and the
        // text begins.
        QTest::newRow("UTF-8 twice marked")
                << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<LIBRARIES>\n<ALIAS>\xC3\xA9</ALIAS>");
        QTest::newRow("UTF-8 second mark only") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF");
        QTest::newRow("UTF-8 second mark and a break") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\n");
        QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("ANSI high bytes") << block + "<ALIAS>\xE9t\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF</ALIAS>\r\n";
        // Entry text that begins with the same bytes as the marks, in a file without a mark of its
        // own.
        QTest::newRow("ANSI name starting like a mark")
                << block + "<ALIAS>\xEF\xBB\xBFx</ALIAS>\r\n<ALIAS>\xFF\xFEy\r\n<ALIAS>\xFE\xFF";
        QTest::newRow("ANSI file starting with FE") << QByteArray("\xFE<LIBRARIES>\n<ALIAS>x\n");
        // Runs around the 255-character cut: one-byte characters here, multi-byte UTF-8 next,
        // where byte and character counts differ.
        QTest::newRow("ANSI 300 high bytes") << block + "<ALIAS>" + repeated("\xE9", 300) + "</ALIAS>";
        QTest::newRow("UTF-8 300 two-byte chars") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xC3\xA9", 300);
        // With 250 characters only part of the eight-character closing tag fits inside 255; with
        // 247 it fits exactly.
        QTest::newRow("UTF-8 250 chars and the tag")
                << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xE2\x82\xAC", 250) + "</ALIAS>\r\n";
        QTest::newRow("UTF-8 247 chars and the tag")
                << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xE2\x82\xAC", 247) + "</ALIAS>\r\n";
        // 254 characters and then a four-byte character, which is two UTF-16 units, so the pair
        // straddles the 255th unit.
        QTest::newRow("UTF-8 surrogate pair cut at 255")
                << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 254) + "\xF0\x9D\x84\x9E</ALIAS>";
        QTest::newRow("UTF-8 non-ASCII after the tag")
                << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 240) + "</ALIAS>\xC3\xA9" + repeated("b", 20);
        QTest::newRow("UTF-8 tag beyond 255 ASCII")
                << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 250) + "</ALIAS>";
        QTest::newRow("UTF-8 invalid sequences")
                << "\xEF\xBB\xBF" + block
                           + "<ALIAS>\xE2\x82</ALIAS>\n<ALIAS>\x80\x80\n<ALIAS>\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80|\xF8\x88\x80\x80\x80</ALIAS>";
        QTest::newRow("UTF-8 invalid right before the tag")
                << "\xEF\xBB\xBF" + block + "\xE2\x82<ALIAS>x</ALIAS>\n\xF0<ALIAS>y\n\xF0\x9D\x84<ALIAS>z";
        QTest::newRow("UTF-8 invalid before a break")
                << "\xEF\xBB\xBF" + block + "<ALIAS>x\xE2\r\n<ALIAS>\xF0\x9D\n\xE2</Libraries>";
        QTest::newRow("UTF-8 cut inside a character") << "\xEF\xBB\xBF" + block + "<ALIAS>ab\xE2\x82";
        QTest::newRow("UTF-8 long invalid run") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xF0\x9D\x84", 400);
        // The trailing x leaves half a UTF-16 unit at the end.
        QTest::newRow("UTF-16LE odd byte count")
                << utf16(QStringLiteral("<LIBRARIES>\r\n<ALIAS>CAN</ALIAS>\r\n<ALIAS>I2C"), true) + "x";
        QTest::newRow("UTF-16BE") << utf16(
                QStringLiteral("<LIBRARIES>\n<ALIAS>\u00e9</ALIAS>\n</Libraries>\n<ALIAS>no"), false);
        QTest::newRow("UTF-16 lone surrogate")
                << utf16(QStringLiteral("<LIBRARIES>\n<ALIAS>") + QChar(0xDC00) + QStringLiteral("x"), true);
        QTest::newRow("UTF-16 marker on the last line") << utf16(QStringLiteral("a\r\nb\r\n<LIBRARIES>\r\n"), true);
        QTest::newRow("UTF-16 empty") << QByteArray("\xFF\xFE");
        // Tags in mixed letter cases, an end tag on the start line and a tag split over a line
        // break.
        QTest::newRow("tags in other letter cases")
                << QByteArray("<libraries>\n<LIBRARIES>\n<alias>x\n</LIBRARIES>\n<ALIAS>y\n</libraries>\n<ALIAS>z");
        QTest::newRow("end tag on the start line")
                << QByteArray("<LIBRARIES></Libraries><ALIAS>no\n<ALIAS>yes\n</Libraries>\n<ALIAS>after");
        QTest::newRow("entry after the end tag")
                << QByteArray("<LIBRARIES>\n</Libraries><ALIAS>kept</ALIAS>\n<ALIAS>not");
        QTest::newRow("tag split over lines") << QByteArray("<LIBRARIES>\n<ALI\nAS>x\n<ALIAS>\n<ALIAS><ALIAS>y");
        QTest::newRow("CR only") << QByteArray("\r\r<LIBRARIES>\r<ALIAS>a\r<ALIAS>b</ALIAS>\r");
        QTest::newRow("binary") << QByteArray("\x01\x02\x7F\x80\xFF<LIBRARIES\x00\x01>\n", 16);
    }
    // Every row must give one outcome from all three readers.
    void trickyFiles()
    {
        QFETCH(QByteArray, bytes);
        compareReaders(bytes);
    }

    // A fixed seed makes the 600 files the same on every run, so a failure can be repeated.
    void randomFiles()
    {
        QRandomGenerator random(20240611);
        for (int i = 0; i < 600; ++i) {
            compareReaders(randomFile(random));
            // Stops at the first failing file instead of piling up reports.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Files are read in pieces that stop after the block's last line: each marker, the end marker's
    // line break and a NUL land on either side of a piece's edge, in every encoding.
    void markersAtPieceEdges_data()
    {
        // The encoding travels as an int and is cast back to platform::TextEncoding in the test.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("encoding");
        // The end marker closes an entry on its own line, and an entry after it must not be read.
        const QByteArray block = "<LIBRARIES>\r\n<ALIAS>CAN</ALIAS>\r\n<ALIAS>UART</Libraries>\r\n<ALIAS>after\r\n";
        const QList<std::pair<const char *, QByteArray>> texts = {
                {"block", block},
                {"entry running past the end marker",
                 "<LIBRARIES>\r\n<ALIAS>A</Libraries> and on</ALIAS>\r\n<ALIAS>B\r\n"},
                {"end marker in capitals", "<LIBRARIES>\r\n<ALIAS>CAN\r\n</LIBRARIES>\r\n<ALIAS>more\r\n"},
                {"end tag on the start line", "<LIBRARIES></Libraries>\n<ALIAS>A\n</Libraries>\n<ALIAS>B\n"},
                {"CR only", "<LIBRARIES>\r<ALIAS>A\r</Libraries>\r<ALIAS>B\r"},
                {"end marker on the last line", "<LIBRARIES>\n<ALIAS>A\n<ALIAS>B</Libraries>"},
                {"marker on the last line", "a\r\nb\r\n<LIBRARIES>\r\n"},
                {"no marker", "a\r\n<ALIAS>A\r\n</Libraries>\r\n"},
                {"NUL in the block", QByteArray("<LIBRARIES>\n<ALIAS>A\n<ALIAS>B\0C\n</Libraries>\n", 40)},
                {"NUL before the marker", QByteArray("a\0<LIBRARIES>\n<ALIAS>A\n", 24)},
        };
        const QList<std::pair<const char *, platform::TextEncoding>> encodings = {
                {"ANSI", platform::TextEncoding::Ansi},
                {"UTF-8", platform::TextEncoding::Utf8},
                {"UTF-16LE", platform::TextEncoding::Utf16LE},
                {"UTF-16BE", platform::TextEncoding::Utf16BE},
        };
        for (const auto &[textName, text] : texts) {
            for (const auto &[encodingName, encoding] : encodings)
                QTest::addRow("%s, %s", textName, encodingName) << text << int(encoding);
        }
    }
    void markersAtPieceEdges()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, encoding);
        const auto textEncoding = platform::TextEncoding(encoding);
        // The texts are ASCII plus NUL, so each character is one unit: one byte, or two bytes in
        // UTF-16.
        const QByteArray bytes = platform::encodeText(QString::fromLatin1(text), textEncoding);
        const qsizetype unit = textEncoding == platform::TextEncoding::Utf16LE
                                               || textEncoding == platform::TextEncoding::Utf16BE
                                       ? 2
                                       : 1;
        const qsizetype mark = platform::byteOrderMark(textEncoding).size();
        // Every position of the text across the first read's edge, and across the end of a file of
        // exactly that size.
        for (const qsizetype edge : {platform::FirstReadSize, platform::FirstReadSize + 1}) {
            for (qsizetype shift = 1; shift <= text.size() + 1; ++shift) {
                // Worked case, unit 1: the text ends at byte edge + shift, since mark and padding
                // fill edge - text.size() + shift bytes. With shift 1 its last byte is the first
                // one past the edge; each step moves one more byte across, until at shift
                // text.size() + 1 the whole text lies beyond. UTF-16 does the same in two-byte
                // steps, the division rounding down.
                const qsizetype units = (edge - mark) / unit - text.size() + shift;
                compareReaders(padded(bytes, units));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // Random files moved across the first edge, so that their tags are cut by it.
    void randomFilesAtPieceEdges()
    {
        QRandomGenerator random(20261215);
        for (int i = 0; i < 400; ++i) {
            const QByteArray bytes = randomFile(random);
            // Padding counts characters: half the first read's size puts UTF-16 files, at two
            // bytes a unit, near the edge, and the full size does so for one-byte encodings; the
            // random 0 to 63 fewer lets the file's own bytes fall on the edge.
            compareReaders(padded(bytes, platform::FirstReadSize / 2 - random.bounded(0, 64)));
            compareReaders(padded(bytes, platform::FirstReadSize - random.bounded(0, 64)));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // What is left unread: everything after the first read when the block's last line ends within
    // it, nothing otherwise.
    void readingStopsAfterTheBlock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("read");
        // head is 20000 bytes and tail 1 MiB, so reads that run to the end stand well apart from
        // reads that stop.
        const QByteArray head(20000, 'x');
        const QByteArray tail(1 << 20, 'y');
        // 45 bytes: the end tag starts at byte 32 and the final line break is the last byte.
        const QByteArray block = "\n<LIBRARIES>\n<ALIAS>CAN</ALIAS>\n</Libraries>\n";
        const qsizetype first = platform::FirstReadSize;
        QTest::newRow("end marker in the first read") << head + block + tail << first;
        QTest::newRow("end marker at the file's start") << block + tail << first;
        // One full first read of padding puts the whole block in later bytes, so the whole file is
        // read.
        const QByteArray longHead(first, 'x');
        QTest::newRow("end marker after the first read")
                << longHead + block + tail << longHead.size() + block.size() + tail.size();
        // The end tag cut by the first read's edge is found only in the whole file.
        const QByteArray cutHead(first - 5 - (block.size() - 14), 'x');
        QTest::newRow("end marker across the edge")
                << cutHead + block + tail << cutHead.size() + block.size() + tail.size();
        // The line end that closes the block's last line is the first read's last byte.
        const QByteArray edgeHead(first - block.size(), 'x');
        // Reading stops exactly at first, with nothing of the tail taken.
        QTest::newRow("block's last line ends at the edge") << edgeHead + block + tail << first;
        const QByteArray unended = "\n<LIBRARIES>\n<ALIAS>CAN\n";
        QTest::newRow("no end marker") << head + unended + tail << head.size() + unended.size() + tail.size();
        QTest::newRow("no start marker") << head + tail << head.size() + tail.size();
        // A NUL on either side of the block still stops reading after the first read.
        QTest::newRow("NUL before the block's end") << head + QByteArray(1, '\0') + block + tail << first;
        QTest::newRow("NUL after the block's end") << head + block + QByteArray(1, '\0') + tail << first;
        const QByteArray utf16 = platform::encodeText(QString::fromLatin1(head + block + tail),
                                                      platform::TextEncoding::Utf16LE);
        // The UTF-16 copy of the same text is over twice as long, yet still only the first read is
        // expected.
        QTest::newRow("UTF-16") << utf16 << first;
        // A file shorter than any read edge: the whole file is expected.
        QTest::newRow("small file") << block << block.size();
        // Without any block the expected size is the file's size, whether one first read or one
        // byte more.
        QTest::newRow("file as long as the first read") << longHead << first;
        QTest::newRow("file one byte longer") << longHead + "x" << first + 1;
    }
    void readingStopsAfterTheBlock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, read);
        m_prefix->writeFile(QStringLiteral("C:\\Defs\\X.mlk"), bytes);
        LibraryBlockEnd blockEnd;
        QByteArray got;
        // The callback gets the bytes read so far, and the same LibraryBlockEnd is asked each
        // time; the limit is 1 GiB.
        platform::readFileBytes(QStringLiteral("C:\\Defs\\X.mlk"), got, qint64(1) << 30,
                                [&blockEnd](QByteArrayView soFar) { return blockEnd.reached(soFar); });
        // Size and content are both checked, so the bytes read must be exactly the start of the
        // file.
        QCOMPARE(got.size(), read);
        QCOMPARE(got, bytes.left(read));
    }

    // A single huge line without a break is searched once and fails with the index error.
    void hugeSingleLine()
    {
        // 50 MiB without a break or a marker is one line, and for one unended line
        // missingStartLine's rows give index 2 as well.
        const QByteArray bytes = QByteArray(50 * 1024 * 1024, 'x');
        QCOMPARE(outcome([&] { return libraryBlockNames(bytes); }),
                 QStringLiteral("error: List index out of bounds (2)"));
        // With a marker line first, the single entry runs to the end of the text and is cut to 255
        // characters.
        const QByteArray withBlock = "<LIBRARIES>\n<ALIAS>" + bytes;
        QCOMPARE(outcome([&] { return libraryBlockNames(withBlock); }),
                 QStringLiteral("names(1)|") + QString(255, QLatin1Char('x')));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without GUI.
QTEST_GUILESS_MAIN(TestLibrarySameness)
#include "tst_librarysameness.moc"
