// SPDX-License-Identifier: MIT
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include "TestPrefix.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

// Registers TextEncoding with Qt's meta-type system so it can be a QTest::addColumn type and be
// read back with QFETCH in the data-driven slots below.
Q_DECLARE_METATYPE(platform::TextEncoding)

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs these private slots in the order they are declared. A slot ending in _data fills
    // a row table for the slot of the same name without the suffix, and that slot then runs once
    // for each row, reading the columns with QFETCH.
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void split_data();
    void split();
    void loadAndSaveKeepEncoding_data();
    void loadAndSaveKeepEncoding();
    void saveEmptyList();
    void loadReadOnlyFile();
    void readIntoReusedArray();
    void readCurrentDirectoryNames_data();
    void readCurrentDirectoryNames();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void sizeLimitRefusesLargerFiles_data();
    void sizeLimitRefusesLargerFiles();
    void enoughAfterTheFirstReadKeepsTheChecks_data();
    void enoughAfterTheFirstReadKeepsTheChecks();
    void openErrorsNameFullPath_data();
    void openErrorsNameFullPath();
    void createErrorsNameFullPath_data();
    void createErrorsNameFullPath();
    void failedWriteKeepsOldFile();
    void writableFileInReadOnlyFolder();
    void readOnlyFileRefused_data();
    void readOnlyFileRefused();
    void fileTheUserMayNotWriteRefused();
    void replacedFileKeepsMode_data();
    void replacedFileKeepsMode();
};

// Builds a byte array from one value per byte, so bytes above 0x7F and zero bytes can be listed
// without string-literal escapes. A zero in the list is kept: bytes({0xFF, 0xFE, 'a', 0}) has size
// 4, whereas a plain C-string literal would stop at the zero.
static QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray result;
    for (unsigned char c : list)
        result.append(char(c));
    return result;
}

// Each row gives the raw file bytes, the text decodeText must return, and the encoding it must
// report. A leading byte order mark selects UTF-8, UTF-16LE or UTF-16BE and is dropped. Without a
// mark the bytes are taken as Ansi, one character per byte. The first zero unit ends the text.
void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("ansi ascii") << QByteArray("abc\r\n") << "abc\r\n" << TextEncoding::Ansi;
    // Each high byte becomes exactly one character, so seven input bytes give seven characters:
    // 0x80 gives €, 0xE9 gives é and 0xFF gives ÿ.
    QTest::newRow("ansi high bytes") << bytes({0x80, 0x8A, 0x9F, 0xA0, 0xC4, 0xE9, 0xFF})
                                     << QString::fromUtf8("€ŠŸ\u00A0Äéÿ") << TextEncoding::Ansi;
    // A byte the code page leaves undefined is passed through as the control character with the
    // same value, not as a replacement character.
    QTest::newRow("ansi undefined byte") << bytes({'a', 0x81, 'b'}) << QString::fromUtf8("a\u0081b")
                                         << TextEncoding::Ansi;
    // Valid UTF-8 without a mark is not guessed at. C3 A9 stays two Ansi characters, Ã and ©.
    QTest::newRow("utf-8 without mark is ansi")
            << QByteArray("\xC3\xA9") << QString::fromUtf8("Ã©") << TextEncoding::Ansi;
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC") << QString::fromUtf8("é€")
                                << TextEncoding::Utf8;
    QTest::newRow("utf-8 mark only") << QByteArray("\xEF\xBB\xBF") << QString() << TextEncoding::Utf8;
    // The literal is split so that 'a', a hex digit, is not swallowed into the \xBF escape. After
    // the mark, FF is invalid and C3 is a lead byte cut off at the end, and each becomes one
    // U+FFFD.
    QTest::newRow("utf-8 invalid bytes") << QByteArray("\xEF\xBB\xBF"
                                                       "a\xFF\xC3")
                                         << QString::fromUtf8("a\uFFFD\uFFFD") << TextEncoding::Utf8;
    // After FF FE, each pair of bytes is a little-endian unit: 'a',0 gives 'a' and AC,20 gives
    // U+20AC, the € sign.
    QTest::newRow("utf-16le mark") << bytes({0xFF, 0xFE, 'a', 0, 0xAC, 0x20}) << QString::fromUtf8("a€")
                                   << TextEncoding::Utf16LE;
    QTest::newRow("utf-16be mark") << bytes({0xFE, 0xFF, 0, 'a', 0x20, 0xAC}) << QString::fromUtf8("a€")
                                   << TextEncoding::Utf16BE;
    // The fifth byte has no partner to complete a unit, so it is dropped and only "a" remains.
    QTest::newRow("utf-16le odd trailing byte") << bytes({0xFF, 0xFE, 'a', 0, 'b'}) << "a" << TextEncoding::Utf16LE;
    QTest::newRow("utf-16be lone byte after mark") << bytes({0xFE, 0xFF, 'a'}) << "" << TextEncoding::Utf16BE;
    // Only the first mark is stripped. The second mark decodes to U+FEFF and stays in the text.
    // The literal is split for the same reason as the invalid-bytes row.
    QTest::newRow("utf-8 second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                             "a")
                                               << QString(QChar(0xFEFF)) + QLatin1Char('a') << TextEncoding::Utf8;
    QTest::newRow("utf-16le second mark is text") << bytes({0xFF, 0xFE, 0xFF, 0xFE, 'a', 0})
                                                  << QString(QChar(0xFEFF)) + QLatin1Char('a') << TextEncoding::Utf16LE;
    QTest::newRow("utf-16be second mark is text") << bytes({0xFE, 0xFF, 0xFE, 0xFF, 0, 'a'})
                                                  << QString(QChar(0xFEFF)) + QLatin1Char('a') << TextEncoding::Utf16BE;
    // The explicit length of 5 keeps the NUL and "cd" in the array. Decoding stops at the NUL and
    // leaves "ab".
    QTest::newRow("nul ends ansi") << QByteArray("ab\0cd", 5) << "ab" << TextEncoding::Ansi;
    QTest::newRow("nul first") << QByteArray("\0cd", 3) << "" << TextEncoding::Ansi;
    // The end is found per 16-bit unit, not per byte. 'a',0 contains a zero byte yet is kept, and
    // only the unit 0,0 ends the text, so 'b' is lost.
    QTest::newRow("nul ends utf-16le") << bytes({0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0}) << "a" << TextEncoding::Utf16LE;
    QTest::newRow("nul ends utf-8") << QByteArray("\xEF\xBB\xBFx\0y", 6) << "x" << TextEncoding::Utf8;
    // FF FE counts as a mark only at offset 0. Here it follows 'a', so it is read as the Ansi
    // characters ÿ and þ.
    QTest::newRow("mark not at start is text")
            << QByteArray("a\xFF\xFE") << QString::fromUtf8("aÿþ") << TextEncoding::Ansi;
    // Empty input falls back to Ansi, as any input without a mark does.
    QTest::newRow("empty") << QByteArray() << "" << TextEncoding::Ansi;
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    const DecodedText decoded = decodeText(input);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
}

// Each row gives text, a target encoding and the exact bytes encodeText must produce. The Unicode
// encodings always start with their mark, even for empty text; Ansi never has one. A character the
// code page lacks becomes a single '?'.
void TestTextFile::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ansi") << QString::fromUtf8("a€é\r\n") << TextEncoding::Ansi << bytes({'a', 0x80, 0xE9, '\r', '\n'});
    QTest::newRow("ansi lacks character") << QString::fromUtf8("x中y") << TextEncoding::Ansi << QByteArray("x?y");
    // A surrogate pair is one character, so it gives one '?', not two.
    QTest::newRow("ansi lacks surrogate pair") << QString::fromUtf8("x😀y") << TextEncoding::Ansi << QByteArray("x?y");
    // An unpaired surrogate is one character the code page lacks; the one after it is its own.
    QTest::newRow("ansi lone high surrogate") << QStringLiteral(u"A\xD800"
                                                                u"B")
                                              << TextEncoding::Ansi << QByteArray("A?B");
    QTest::newRow("ansi lone low surrogate") << QStringLiteral(u"A\xDC00"
                                                               u"B")
                                             << TextEncoding::Ansi << QByteArray("A?B");
    // A high surrogate followed by CR has no low half. Only the surrogate becomes '?', and the CR
    // LF after it is still written as a line break.
    QTest::newRow("ansi high surrogate before line break")
            << QStringLiteral(u"Lib\xD83D\r\nNext\r\n") << TextEncoding::Ansi << QByteArray("Lib?\r\nNext\r\n");
    // Traced: the first D83D is followed by another high surrogate, so it is unpaired and gives
    // '?'. D83D DE00 then form one pair and give one '?'. é gives 0xE9. The result is three bytes.
    QTest::newRow("ansi high surrogate before a pair")
            << QStringLiteral(u"\xD83D\xD83D\xDE00\xE9") << TextEncoding::Ansi << bytes({'?', '?', 0xE9});
    // A low surrogate before a high one is not a pair. Each gives its own '?', and the high one
    // has no low half after it.
    QTest::newRow("ansi low before high surrogate")
            << QStringLiteral(u"\xDE00\xD83Dz") << TextEncoding::Ansi << QByteArray("??z");
    QTest::newRow("ansi high surrogate at the end")
            << QStringLiteral(u"ab\xD83D") << TextEncoding::Ansi << QByteArray("ab?");
    QTest::newRow("utf-8") << QString::fromUtf8("é") << TextEncoding::Utf8 << QByteArray("\xEF\xBB\xBF\xC3\xA9");
    QTest::newRow("utf-16le") << QString::fromUtf8("a€") << TextEncoding::Utf16LE
                              << bytes({0xFF, 0xFE, 'a', 0, 0xAC, 0x20});
    QTest::newRow("utf-16be") << QString::fromUtf8("a€") << TextEncoding::Utf16BE
                              << bytes({0xFE, 0xFF, 0, 'a', 0x20, 0xAC});
    // Empty Ansi text gives an empty array, with nothing at all written.
    QTest::newRow("empty ansi") << QString() << TextEncoding::Ansi << QByteArray();
    // Even with no text, UTF-8 output carries its three-byte mark.
    QTest::newRow("empty utf-8") << QString() << TextEncoding::Utf8 << QByteArray("\xEF\xBB\xBF");
}

void TestTextFile::encode()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, expected);
    QCOMPARE(encodeText(text, encoding), expected);
}

// CR LF, a lone CR and a lone LF each count as one break. A break at the very end adds no empty
// line. Whitespace inside a line is never trimmed.
void TestTextFile::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("lone lf") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("trailing break adds nothing") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << "a\n\nb" << QStringList{"a", "", "b"};
    // LF then CR is not a pair. Traced: a, break at LF, empty line, break at CR, b.
    QTest::newRow("lf cr is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    // CR CR LF is a lone CR followed by CR LF: two breaks, so one empty line between a and b.
    QTest::newRow("cr cr lf") << "a\r\r\nb" << QStringList{"a", "", "b"};
    // A text holding only a break gives one empty line, while empty text gives none. The two
    // therefore load as different lists.
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("two breaks") << "\n\n" << QStringList{"", ""};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks kept") << " a \t\r\n" << QStringList{" a \t"};
}

void TestTextFile::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
}

// Each row gives the bytes on disk, the lines and encoding loadTextLines must report, and the
// bytes saveTextLines must write back. A save writes the same mark and ends every line, the last
// included, with CR LF in the file's own unit width.
void TestTextFile::loadAndSaveKeepEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("saved");

    // LF breaks are rewritten as CR LF. 0xE9 loads as é and is saved back as the same single byte
    // 0xE9.
    QTest::newRow("ansi, lf") << QByteArray("P16F84A\n\xE9t\xE9\n") << QStringList{"P16F84A", QString::fromUtf8("été")}
                              << TextEncoding::Ansi << QByteArray("P16F84A\r\n\xE9t\xE9\r\n");
    QTest::newRow("ansi, no final break")
            << QByteArray("a\rb") << QStringList{"a", "b"} << TextEncoding::Ansi << QByteArray("a\r\nb\r\n");
    // The length of 10 keeps the NUL. Everything after it, "c\r\nd", is lost, so only "a" and "b"
    // are loaded and saved.
    QTest::newRow("ansi, nul") << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b"} << TextEncoding::Ansi
                               << QByteArray("a\r\nb\r\n");
    QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBF\xE2\x82\xAC\r\n\r\nx")
                           << QStringList{QString::fromUtf8("€"), "", "x"} << TextEncoding::Utf8
                           << QByteArray("\xEF\xBB\xBF\xE2\x82\xAC\r\n\r\nx\r\n");
    // Each saved break takes four bytes, '\r',0,'\n',0, because every UTF-16 unit is two bytes.
    // The line without a final break gains one.
    QTest::newRow("utf-16le") << bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 0x2D, 0x4E})
                              << QStringList{"a", QString::fromUtf8("中")} << TextEncoding::Utf16LE
                              << bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0x2D, 0x4E, '\r', 0, '\n', 0});
    // The trailing lone CR ends the only line. The save replaces it with CR LF, written big-endian
    // as 0,'\r',0,'\n'.
    QTest::newRow("utf-16be") << bytes({0xFE, 0xFF, 0, 'a', 0, '\r'}) << QStringList{"a"} << TextEncoding::Utf16BE
                              << bytes({0xFE, 0xFF, 0, 'a', 0, '\r', 0, '\n'});
}

void TestTextFile::loadAndSaveKeepEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, saved);

    // TestPrefix maps the Windows-style paths used below onto a host folder, and its writeFile and
    // readFile work on the raw bytes there.
    TestPrefix prefix;
    prefix.writeFile("C:\\Lists\\in.txt", file);
    // Passing the loaded encoding straight back to saveTextLines is what keeps the file's encoding
    // across a round trip.
    const TextLines loaded = loadTextLines("C:\\Lists\\in.txt");
    QCOMPARE(loaded.lines, lines);
    QCOMPARE(loaded.encoding, encoding);

    saveTextLines("C:\\Lists\\out.txt", loaded.lines, loaded.encoding);
    QCOMPARE(prefix.readFile("C:\\Lists\\out.txt"), saved);
    // Saving over the file it came from replaces it.
    saveTextLines("C:\\Lists\\in.txt", loaded.lines, loaded.encoding);
    QCOMPARE(prefix.readFile("C:\\Lists\\in.txt"), saved);
}

// Saving an empty list over an existing file leaves that file in place with no content; it is not
// deleted. The UTF-8 empty save holds only its mark. A list with one empty line differs from an
// empty list, because that line still gets its CR LF.
void TestTextFile::saveEmptyList()
{
    TestPrefix prefix;
    prefix.makeDir("C:\\Lists");
    prefix.writeFile("C:\\Lists\\old.txt", "old content\r\n");
    saveTextLines("C:\\Lists\\old.txt", {}, TextEncoding::Ansi);
    QVERIFY(QFile::exists(prefix.host("C:\\Lists\\old.txt")));
    QCOMPARE(prefix.readFile("C:\\Lists\\old.txt"), QByteArray());

    saveTextLines("C:\\Lists\\empty8.txt", {}, TextEncoding::Utf8);
    QCOMPARE(prefix.readFile("C:\\Lists\\empty8.txt"), QByteArray("\xEF\xBB\xBF"));
    saveTextLines("C:\\Lists\\one.txt", {""}, TextEncoding::Ansi);
    QCOMPARE(prefix.readFile("C:\\Lists\\one.txt"), QByteArray("\r\n"));
}

void TestTextFile::loadReadOnlyFile()
{
    TestPrefix prefix;
    prefix.writeFile("C:\\Defs\\locked.txt", "a\r\nb\r\n");
    // Only read bits are set, so the load below needs no write access to the file.
    QVERIFY(QFile::setPermissions(prefix.host("C:\\Defs\\locked.txt"), QFile::ReadOwner | QFile::ReadGroup));
    QCOMPARE(loadTextLines("C:\\Defs\\locked.txt").lines, (QStringList{"a", "b"}));
    // The path is found without regard to letter case, as Windows finds it.
    QCOMPARE(loadTextLines("c:\\DEFS\\Locked.TXT").lines, (QStringList{"a", "b"}));
}

// One array read into again and again holds each file whole, whatever it held before.
void TestTextFile::readIntoReusedArray()
{
    TestPrefix prefix;
    // The fill i * 7 % 251 keeps neighbouring bytes different, so a byte in the wrong place shows
    // in the comparison. Traced: i = 0 gives 0, i = 1 gives 7, i = 36 gives 252 % 251 = 1.
    QByteArray large(200000, 'x');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 % 251);
    prefix.writeFile("C:\\Defs\\large.bin", large);
    prefix.writeFile("C:\\Defs\\small.txt", "abc\r\n");
    prefix.writeFile("C:\\Defs\\empty.txt", "");

    QByteArray bytes;
    readFileBytes("C:\\Defs\\large.bin", bytes);
    QCOMPARE(bytes, large);
    // A copy of the first result is taken so the check after the next read can show that reusing
    // the array leaves earlier copies untouched.
    const QByteArray kept = bytes;
    readFileBytes("C:\\Defs\\small.txt", bytes);
    QCOMPARE(bytes, QByteArray("abc\r\n"));
    QCOMPARE(kept, large);
    // An empty file must leave the array empty, not holding the five bytes of the previous read.
    readFileBytes("C:\\Defs\\empty.txt", bytes);
    QCOMPARE(bytes, QByteArray());

    // A file that tells no size before it is read is read whole all the same.
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // The same file is read through its Z: path and through Qt. The two results must match.
    readFileBytes("Z:\\proc\\self\\cmdline", bytes);
    QCOMPARE(bytes, cmdline.readAll());
    // This guards against the comparison passing only because both reads came back empty.
    QVERIFY(!bytes.isEmpty());
}

// Each row gives a name, opened relative to C:\Work, and the content that must come back. The row
// named "data.txt" also creates an exact lower-case file next to Data.TXT.
void TestTextFile::readCurrentDirectoryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("exact") << "Data.TXT" << QByteArray("mixed");
    QTest::newRow("case variant") << "DATA.txt" << QByteArray("mixed");
    QTest::newRow("exact lower case beside it") << "data.txt" << QByteArray("lower");
    // The name goes up out of C:\Work and back in. The ".." and the backslashes are resolved
    // against the current directory before the case-insensitive lookup.
    QTest::newRow("through the folder") << "..\\Work\\Data.TXT" << QByteArray("mixed");
}

// A name is opened as Windows finds it: the exact entry first, else one equal ignoring case.
void TestTextFile::readCurrentDirectoryNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    TestPrefix prefix;
    prefix.writeFile("C:\\Work\\Data.TXT", "mixed");
    if (name == QLatin1String("data.txt"))
        prefix.writeFile("C:\\Work\\data.txt", "lower");
    // setCurrentDirectory changes the process's working directory. The old directory is saved so
    // it can be restored before the comparison, since QCOMPARE returns from the function on
    // failure and would otherwise leave later slots running in C:\Work.
    const QString oldDir = QDir::currentPath();
    setCurrentDirectory("C:\\Work");
    const QByteArray bytes = readFileBytes(name);
    QDir::setCurrent(oldDir);
    QCOMPARE(bytes, content);
}

// There are three kinds of entry: a FIFO under the name itself, a symbolic link to /dev/zero, and
// a link to a FIFO. The last two show that links are followed and the type of their target is
// checked.
void TestTextFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("link to an endless device") << "zero";
    QTest::newRow("link to a pipe") << "link to fifo";
}

// A pipe would wait for a writer for ever and a device never end: both are refused before either can.
void TestTextFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);

    TestPrefix prefix;
    prefix.makeDir("C:\\Work");
    // The separate FIFO path is used only by the link-to-a-pipe row, where P.mlk is the link and
    // this is its target.
    const QByteArray fifo = QFile::encodeName(prefix.host("C:\\Work\\pipe"));
    const QByteArray name = QFile::encodeName(prefix.host("C:\\Work\\P.mlk"));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (kind == QLatin1String("zero")) {
        QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
    } else {
        QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
        QCOMPARE(::symlink(fifo.constData(), name.constData()), 0);
    }
    // No process opens the FIFO for writing, so the call must fail with FileOpenError rather than
    // wait. QFAIL is reached only if it returns normally.
    try {
        readFileBytes("C:\\Work\\P.mlk");
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:\\Work\\P.mlk\". "
                                                 "It is not a regular file (a pipe, device or socket)."));
    }
}

// Each row gives a file size, the limit passed to readFileBytes, and whether the read must be
// refused. The limit is inclusive: 4096 bytes against 4096 is read, and 4097 is refused. A zero
// limit still allows an empty file but refuses a single byte.
void TestTextFile::sizeLimitRefusesLargerFiles_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << qint64(0) << qint64(0) << false;
    QTest::newRow("at the limit") << qint64(4096) << qint64(4096) << false;
    QTest::newRow("one byte more") << qint64(4097) << qint64(4096) << true;
    QTest::newRow("far more") << qint64(1) << qint64(0) << true;
}

void TestTextFile::sizeLimitRefusesLargerFiles()
{
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);

    TestPrefix prefix;
    // For the size-0 row this writes an empty file.
    const QByteArray content(size, 'x');
    prefix.writeFile("C:\\Work\\big.mlk", content);
    QByteArray bytes;
    try {
        // The third argument is the largest size accepted. If it is refused, the message quotes
        // that same number. Any exception other than FileOpenError escapes and fails the slot.
        readFileBytes("C:\\Work\\big.mlk", bytes, limit);
        QVERIFY(!refused);
        QCOMPARE(bytes, content);
    } catch (const FileOpenError &error) {
        QVERIFY(refused);
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:\\Work\\big.mlk\". The file is larger than %1 "
                                                 "bytes, more than a file of its kind holds.")
                                          .arg(limit));
    }
}

void TestTextFile::enoughAfterTheFirstReadKeepsTheChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The expected reason quotes the limit passed below, FirstReadSize + 1, not the file's size.
    QTest::newRow("file beyond the bound")
            << "large"
            << QStringLiteral("The file is larger than %1 bytes, more than a file of its kind holds.")
                       .arg(FirstReadSize + 1);
    QTest::newRow("link to an endless device") << "zero"
                                               << "It is not a regular file (a pipe, device or socket).";
}

// A reader that has enough after the first read still refuses what has more than it, and is no
// regular file or larger than the bound.
void TestTextFile::enoughAfterTheFirstReadKeepsTheChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    TestPrefix prefix;
    prefix.makeDir("C:\\Work");
    // The file is FirstReadSize + 2 bytes long, one more than the limit of FirstReadSize + 1
    // passed below.
    if (kind == QLatin1String("large"))
        prefix.writeFile("C:\\Work\\X.mlk", QByteArray(FirstReadSize + 2, 'x'));
    else
        QCOMPARE(::symlink("/dev/zero", QFile::encodeName(prefix.host("C:\\Work\\X.mlk")).constData()), 0);
    QByteArray bytes;
    try {
        // The lambda returns true for any bytes it is given. Whatever it accepts, the size and
        // type checks must still refuse the file.
        readFileBytes("C:\\Work\\X.mlk", bytes, FirstReadSize + 1, [](QByteArrayView) { return true; });
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"C:\\Work\\X.mlk\". ") + reason);
    }
}

// Each row gives a name opened from C:\Work and the exact message expected. The message quotes the
// full path after the relative name is made absolute and ".." is collapsed. Traced:
// C:\Work\..\NoDir\x.txt becomes C:\NoDir\x.txt. A missing file and a missing folder give
// different system texts.
void TestTextFile::openErrorsNameFullPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file, relative name")
            << "missing.txt"
            << "Cannot open file \"C:\\Work\\missing.txt\". The system cannot find the file specified.";
    QTest::newRow("missing folder")
            << "C:\\Work\\..\\NoDir\\x.txt"
            << "Cannot open file \"C:\\NoDir\\x.txt\". The system cannot find the path specified.";
    // Sub is a folder made below, and opening a folder as a file reports Access is denied.
    QTest::newRow("a folder") << "Sub"
                              << "Cannot open file \"C:\\Work\\Sub\". Access is denied.";
}

void TestTextFile::openErrorsNameFullPath()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    TestPrefix prefix;
    prefix.makeDir("C:\\Work\\Sub");
    const QString oldDir = QDir::currentPath();
    setCurrentDirectory("C:\\Work");
    try {
        loadTextLines(path);
        // The working directory is restored on both the normal and the throwing path, each time
        // before QFAIL or QCOMPARE, because either of those returns from the function.
        QDir::setCurrent(oldDir);
        QFAIL("no FileOpenError");
    } catch (const FileOpenError &error) {
        QDir::setCurrent(oldDir);
        QCOMPARE(error.message(), message);
    }
}

// The same full-path rule applies to creating files. ".\NoDir" is resolved against C:\Work. The
// forward slashes in the third row come back as backslashes. A regular file standing where a
// folder is needed is reported as a path not found.
void TestTextFile::createErrorsNameFullPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("a folder in the file's place") << "Sub"
                                                  << "Cannot create file \"C:\\Work\\Sub\". Access is denied.";
    QTest::newRow("missing folder")
            << ".\\NoDir\\x.txt"
            << "Cannot create file \"C:\\Work\\NoDir\\x.txt\". The system cannot find the path specified.";
    QTest::newRow("a file in a folder's place")
            << "C:/Work/plain.txt/x.txt"
            << "Cannot create file \"C:\\Work\\plain.txt\\x.txt\". The system cannot find the path specified.";
}

void TestTextFile::createErrorsNameFullPath()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    TestPrefix prefix;
    prefix.makeDir("C:\\Work\\Sub");
    prefix.writeFile("C:\\Work\\plain.txt", "keep\r\n");
    const QString oldDir = QDir::currentPath();
    setCurrentDirectory("C:\\Work");
    try {
        saveTextLines(path, {"x"}, TextEncoding::Ansi);
        QDir::setCurrent(oldDir);
        QFAIL("no FileCreateError");
    } catch (const FileCreateError &error) {
        QDir::setCurrent(oldDir);
        QCOMPARE(error.message(), message);
    }
    // A failed save must leave both the folder and the unrelated file exactly as they were.
    QVERIFY(QFileInfo(prefix.host("C:\\Work\\Sub")).isDir());
    QCOMPARE(prefix.readFile("C:\\Work\\plain.txt"), QByteArray("keep\r\n"));
}

void TestTextFile::failedWriteKeepsOldFile()
{
    // A file-size limit makes the write fail part way, for root too; the old file must stay whole.
    TestPrefix prefix;
    const QByteArray old("P16F84A\r\nP18F4550\r\n");
    prefix.writeFile("C:\\Lists\\mcus.txt", old);

    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(QStringLiteral("MCU_NAME_%1").arg(i));

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    // When a write passes RLIMIT_FSIZE, POSIX sends SIGXFSZ, whose default action ends the
    // process. Ignoring the signal makes the write fail with an error instead, which the save can
    // turn into FileCreateError. The handler is changed before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString message;
    try {
        saveTextLines("C:\\Lists\\mcus.txt", lines, TextEncoding::Ansi);
    } catch (const FileCreateError &error) {
        message = error.message();
    }
    // The limit and the handler are restored before any check, since a failing QVERIFY or QCOMPARE
    // returns at once and would leave later slots with a 4096-byte file limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(message.startsWith("Cannot create file \"C:\\Lists\\mcus.txt\". "), qPrintable(message));
    QCOMPARE(prefix.readFile("C:\\Lists\\mcus.txt"), old);
    // The listing includes hidden entries, so any leftover file from the failed save, even one
    // with a dot name, would show up next to mcus.txt.
    QCOMPARE(QDir(prefix.host("C:\\Lists")).entryList(QDir::Files | QDir::Hidden), QStringList{"mcus.txt"});

    // Without the limit the same save goes through.
    saveTextLines("C:\\Lists\\mcus.txt", lines, TextEncoding::Ansi);
    QCOMPARE(loadTextLines("C:\\Lists\\mcus.txt").lines, lines);
}

void TestTextFile::writableFileInReadOnlyFolder()
{
    TestPrefix prefix;
    prefix.writeFile("C:\\Shared\\list.txt", "old\r\n");
    const QString folder = prefix.host("C:\\Shared");
    // The folder keeps read and search rights but loses write. Nothing can be added to it or
    // renamed in it, yet the existing writable file must still be saved.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    saveTextLines("C:\\Shared\\list.txt", {"new"}, TextEncoding::Ansi);
    const QByteArray content = prefix.readFile("C:\\Shared\\list.txt");
    // Write permission is given back before the comparison, so a failure, which returns at once,
    // does not leave the folder unwritable.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(content, QByteArray("new\r\n"));
}

// Returns the permission bits together with the setuid, setgid and sticky bits, with the file-type
// bits removed. A regular file with st_mode 0100640 gives 0640. If stat fails, it returns
// mode_t(-1), which equals none of the modes compared against.
static mode_t modeOf(const QString &hostPath)
{
    struct stat status {};
    return ::stat(QFile::encodeName(hostPath).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

void TestTextFile::readOnlyFileRefused_data()
{
    QTest::addColumn<int>("mode");

    // None of these modes sets a write bit for owner, group or others. 0000 is not even readable.
    QTest::newRow("r--r--r--") << 0444;
    QTest::newRow("r--------") << 0400;
    QTest::newRow("r-xr-xr-x") << 0555;
    QTest::newRow("---------") << 0000;
}

// Without any write bit the file is read-only, as the directory listing reports it: refused even
// where the process could write it (root, or the owner of a writable folder).
void TestTextFile::readOnlyFileRefused()
{
    QFETCH(int, mode);
    TestPrefix prefix;
    prefix.writeFile("C:\\Work\\list.txt", "old\r\n");
    const QString host = prefix.host("C:\\Work\\list.txt");
    QCOMPARE(::chmod(QFile::encodeName(host).constData(), mode_t(mode)), 0);
    QString message;
    try {
        saveTextLines("C:\\Work\\list.txt", {"new"}, TextEncoding::Ansi);
    } catch (const FileCreateError &error) {
        message = error.message();
    }
    // The mode is taken right after the save and then reset to 0644, before the checks, so the
    // readFile below can open even the 0000 file.
    const mode_t after = modeOf(host);
    QCOMPARE(::chmod(QFile::encodeName(host).constData(), 0644), 0);
    QCOMPARE(message, QStringLiteral("Cannot create file \"C:\\Work\\list.txt\". Access is denied."));
    // The refused save must not have changed the mode, for example by adding a write bit.
    QCOMPARE(after, mode_t(mode));
    QCOMPARE(prefix.readFile("C:\\Work\\list.txt"), QByteArray("old\r\n"));
    QCOMPARE(QDir(prefix.host("C:\\Work")).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"});
}

// Writable by its group only, so not read-only, but its owner may not write it: kept, not replaced.
void TestTextFile::fileTheUserMayNotWriteRefused()
{
    if (geteuid() == 0)
        QSKIP("root may write any file that is not read-only");
    TestPrefix prefix;
    prefix.writeFile("C:\\Work\\list.txt", "old\r\n");
    const QString host = prefix.host("C:\\Work\\list.txt");
    // 0464 gives the owner r--, the group rw- and others r--. A write bit exists, so the file is
    // not read-only by the rule above, but its owner still may not write it.
    QCOMPARE(::chmod(QFile::encodeName(host).constData(), 0464), 0);
    QString message;
    try {
        saveTextLines("C:\\Work\\list.txt", {"new"}, TextEncoding::Ansi);
    } catch (const FileCreateError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Cannot create file \"C:\\Work\\list.txt\". Access is denied."));
    QCOMPARE(modeOf(host), mode_t(0464));
    QCOMPARE(prefix.readFile("C:\\Work\\list.txt"), QByteArray("old\r\n"));
}

// These modes each include owner write, so the save succeeds. They differ in group, other and
// execute bits, each of which must survive.
void TestTextFile::replacedFileKeepsMode_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("rw-r-----") << 0640;
    QTest::newRow("rw-------") << 0600;
    QTest::newRow("rw-rw-rw-") << 0666;
    QTest::newRow("rwxr-x---") << 0750;
}

void TestTextFile::replacedFileKeepsMode()
{
    QFETCH(int, mode);
    TestPrefix prefix;
    prefix.writeFile("C:\\Work\\list.txt", "old\r\n");
    const QString host = prefix.host("C:\\Work\\list.txt");
    QCOMPARE(::chmod(QFile::encodeName(host).constData(), mode_t(mode)), 0);
    saveTextLines("C:\\Work\\list.txt", {"new"}, TextEncoding::Ansi);
    // After the save the file must have exactly its old mode. 0750 must keep its execute bits, and
    // 0600 must not be widened.
    QCOMPARE(modeOf(host), mode_t(mode));
    QCOMPARE(prefix.readFile("C:\\Work\\list.txt"), QByteArray("new\r\n"));
}

// Builds main without a QApplication. The slots use only files and the process state, and need no
// event loop.
QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
