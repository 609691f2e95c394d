#include "PlainReader.h"

#include "catalogue/LibraryBlock.h"

#include "platform/Errors.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

// The reader works on raw bytes and decodes only the names; every result it gives must be the one the
// literal rules give over the decoded lines.
class TestLibrarySameness : public QObject {
    Q_OBJECT

private:
    // The names, or the error message, as one comparable text.
    static QString outcome(const std::function<QStringList()> &read)
    {
        try {
            const QStringList names = read();
            QString joined = QStringLiteral("names(%1)").arg(names.size());
            for (const QString &name : names)
                joined += QLatin1Char('|') + name;
            return joined;
        } catch (const platform::Error &error) {
            return QStringLiteral("error: ") + error.message();
        }
    }
    static void compareReaders(const QByteArray &bytes)
    {
        const QString fast = outcome([&] { return libraryBlockNames(bytes); });
        const QString plain = outcome([&] { return plainLibraryBlockNames(bytes); });
        if (fast != plain) {
            const QByteArray report = "file " + bytes.left(240).toHex(' ') + "\n fast:  " + fast.toUtf8()
                                      + "\n plain: " + plain.toUtf8();
            QFAIL(report.constData());
        }
    }

    static QByteArray repeated(const QByteArray &piece, int times)
    {
        QByteArray bytes;
        for (int i = 0; i < times; ++i)
            bytes += piece;
        return bytes;
    }
    static QByteArray utf16(const QString &text, bool littleEndian)
    {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return bytes;
    }

    static QByteArray randomFile(QRandomGenerator &random)
    {
        static const QList<QByteArray> pieces = {
            "<LIBRARIES>", "<LIBRARIES>", "</Libraries>", "</LIBRARIES>", "<ALIAS>", "<ALIAS>", "<ALIAS>",
            "</ALIAS>", "</ALIAS>", "<alias>", "</ALIAS", "<ALIAS", "\r\n", "\r\n", "\r", "\n", "\n",
            QByteArray("\0", 1), "CAN", "UART", " ", "Lcd", "\xE9", "\xC3\xA9", "\xE2\x82\xAC",
            "\xF0\x9D\x84\x9E", "\x80", "\xE2\x82", "\xF0\x9D", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
            "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\x81\x8D\x8F\x90\x9D", "</Lib", "raries>",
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
        switch (random.bounded(6)) {
        case 0:
            return "\xEF\xBB\xBF" + body;
        case 1:
        case 2: {
            QString text = QString::fromUtf8(body);
            if (random.bounded(3) == 0 && !text.isEmpty())
                text.insert(random.bounded(text.size()), QChar(0xD800 + random.bounded(0x800)));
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
    void trickyFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray block = "<LIBRARIES>\r\n<ALIAS>CAN</ALIAS>\r\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one break") << QByteArray("\n");
        QTest::newRow("marker alone") << QByteArray("<LIBRARIES>");
        QTest::newRow("marker then break") << QByteArray("<LIBRARIES>\r\n");
        QTest::newRow("marker then empty line") << QByteArray("<LIBRARIES>\r\n\r\n");
        QTest::newRow("lone CRs and LFs") << QByteArray("x\r<LIBRARIES>\r\r\n<ALIAS>A</ALIAS>\n\r<ALIAS>B");
        QTest::newRow("CR at the end after the marker") << QByteArray("a\n<LIBRARIES>\r");
        QTest::newRow("NUL before the marker") << QByteArray("ab\0<LIBRARIES>\r\n<ALIAS>A\r\n", 25);
        QTest::newRow("NUL in the block") << QByteArray("<LIBRARIES>\r\n<ALIAS>A</ALIAS>\r\n<ALIAS>B\0C</ALIAS>\r\n<ALIAS>D\r\n", 58);
        QTest::newRow("NUL right after the marker line") << QByteArray("<LIBRARIES>\r\n\0<ALIAS>A\r\n", 24);
        QTest::newRow("UTF-8 twice marked") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<LIBRARIES>\n<ALIAS>\xC3\xA9</ALIAS>");
        QTest::newRow("UTF-8 second mark only") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF");
        QTest::newRow("UTF-8 second mark and a break") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\n");
        QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("ANSI high bytes") << block + "<ALIAS>\xE9t\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF</ALIAS>\r\n";
        QTest::newRow("ANSI name starting like a mark") << block + "<ALIAS>\xEF\xBB\xBFx</ALIAS>\r\n<ALIAS>\xFF\xFEy\r\n<ALIAS>\xFE\xFF";
        QTest::newRow("ANSI file starting with FE") << QByteArray("\xFE<LIBRARIES>\n<ALIAS>x\n");
        QTest::newRow("ANSI 300 high bytes") << block + "<ALIAS>" + repeated("\xE9", 300) + "</ALIAS>";
        QTest::newRow("UTF-8 300 two-byte chars") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xC3\xA9", 300);
        QTest::newRow("UTF-8 250 chars and the tag") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xE2\x82\xAC", 250) + "</ALIAS>\r\n";
        QTest::newRow("UTF-8 247 chars and the tag") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xE2\x82\xAC", 247) + "</ALIAS>\r\n";
        QTest::newRow("UTF-8 surrogate pair cut at 255") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 254) + "\xF0\x9D\x84\x9E</ALIAS>";
        QTest::newRow("UTF-8 non-ASCII after the tag") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 240) + "</ALIAS>\xC3\xA9" + repeated("b", 20);
        QTest::newRow("UTF-8 tag beyond 255 ASCII") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("a", 250) + "</ALIAS>";
        QTest::newRow("UTF-8 invalid sequences") << "\xEF\xBB\xBF" + block + "<ALIAS>\xE2\x82</ALIAS>\n<ALIAS>\x80\x80\n<ALIAS>\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80|\xF8\x88\x80\x80\x80</ALIAS>";
        QTest::newRow("UTF-8 invalid right before the tag") << "\xEF\xBB\xBF" + block + "\xE2\x82<ALIAS>x</ALIAS>\n\xF0<ALIAS>y\n\xF0\x9D\x84<ALIAS>z";
        QTest::newRow("UTF-8 invalid before a break") << "\xEF\xBB\xBF" + block + "<ALIAS>x\xE2\r\n<ALIAS>\xF0\x9D\n\xE2</Libraries>";
        QTest::newRow("UTF-8 cut inside a character") << "\xEF\xBB\xBF" + block + "<ALIAS>ab\xE2\x82";
        QTest::newRow("UTF-8 long invalid run") << "\xEF\xBB\xBF" + block + "<ALIAS>" + repeated("\xF0\x9D\x84", 400);
        QTest::newRow("UTF-16LE odd byte count") << utf16(QStringLiteral("<LIBRARIES>\r\n<ALIAS>CAN</ALIAS>\r\n<ALIAS>I2C"), true) + "x";
        QTest::newRow("UTF-16BE") << utf16(QStringLiteral("<LIBRARIES>\n<ALIAS>\u00e9</ALIAS>\n</Libraries>\n<ALIAS>no"), false);
        QTest::newRow("UTF-16 lone surrogate") << utf16(QStringLiteral("<LIBRARIES>\n<ALIAS>") + QChar(0xDC00) + QStringLiteral("x"), true);
        QTest::newRow("UTF-16 marker on the last line") << utf16(QStringLiteral("a\r\nb\r\n<LIBRARIES>\r\n"), true);
        QTest::newRow("UTF-16 empty") << QByteArray("\xFF\xFE");
        QTest::newRow("tags in other letter cases") << QByteArray("<libraries>\n<LIBRARIES>\n<alias>x\n</LIBRARIES>\n<ALIAS>y\n</libraries>\n<ALIAS>z");
        QTest::newRow("end tag on the start line") << QByteArray("<LIBRARIES></Libraries><ALIAS>no\n<ALIAS>yes\n</Libraries>\n<ALIAS>after");
        QTest::newRow("entry after the end tag") << QByteArray("<LIBRARIES>\n</Libraries><ALIAS>kept</ALIAS>\n<ALIAS>not");
        QTest::newRow("tag split over lines") << QByteArray("<LIBRARIES>\n<ALI\nAS>x\n<ALIAS>\n<ALIAS><ALIAS>y");
        QTest::newRow("CR only") << QByteArray("\r\r<LIBRARIES>\r<ALIAS>a\r<ALIAS>b</ALIAS>\r");
        QTest::newRow("binary") << QByteArray("\x01\x02\x7F\x80\xFF<LIBRARIES\x00\x01>\n", 16);
    }
    void trickyFiles()
    {
        QFETCH(QByteArray, bytes);
        compareReaders(bytes);
    }

    void randomFiles()
    {
        QRandomGenerator random(20240611);
        for (int i = 0; i < 600; ++i) {
            compareReaders(randomFile(random));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A single huge line without a break is searched once and fails with the index error.
    void hugeSingleLine()
    {
        const QByteArray bytes = QByteArray(50 * 1024 * 1024, 'x');
        QCOMPARE(outcome([&] { return libraryBlockNames(bytes); }),
                 QStringLiteral("error: List index out of bounds (2)"));
        const QByteArray withBlock = "<LIBRARIES>\n<ALIAS>" + bytes;
        QCOMPARE(outcome([&] { return libraryBlockNames(withBlock); }),
                 QStringLiteral("names(1)|") + QString(255, QLatin1Char('x')));
    }
};

QTEST_GUILESS_MAIN(TestLibrarySameness)
#include "tst_librarysameness.moc"
