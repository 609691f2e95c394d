// SPDX-License-Identifier: MIT
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include "SmallDisk.h"
#include "TestPrefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// Qt Test cases for IniFile. Each test slot builds its files through a fresh TestPrefix, drives
// one or more IniFile objects, and compares the bytes left on disk. The expected byte strings are
// the contract for placement, line breaks and encodings.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    // Each slot ending in _data adds rows that QTest runs through the slot of the same name
    // without the suffix, which reads them with QFETCH.
    void writeOrderFromNothing();
    void namesIgnoreCase();
    void quotedAndPaddedValues_data();
    void quotedAndPaddedValues();
    void duplicatesFirstWins();
    void newKeysAndSectionsKeepOtherLines_data();
    void newKeysAndSectionsKeepOtherLines();
    void encodingKept_data();
    void encodingKept();
    void everyOtherByteKept_data();
    void everyOtherByteKept();
    void utf16WithoutMarkYieldsNoKeys();
    void readsSeeEveryChange();
    void refusedWrite_data();
    void refusedWrite();
    void readOnlyFileForUser();
    void readOnlyFileInWritableFolder();
    void fullDiskKeepsFile();
    void linkedFile();
    void twoProcessesKeepEachOthersKeys();
    void readInteger_data();
    void readInteger();
    void writeInteger();
};

// Builds little-endian UTF-16 with the FF FE mark first, then the low byte and the high byte of
// each code unit; for example "é" (U+00E9) becomes E9 00.
static QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Same bytes as utf16le but with the two-byte mark sliced off, to test how IniFile treats UTF-16
// it cannot recognise by a mark.
static QByteArray unmarkedUtf16le(const QString &text)
{
    return utf16le(text).sliced(2);
}

// Big-endian counterpart of utf16le: FE FF mark, then the high byte before the low byte of each
// code unit.
static QByteArray utf16be(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// A drive-style path that prefix.host maps to a host file; error messages are compared against
// this text exactly as given.
static const QString iniPath = QStringLiteral("C:\\Cfg\\Chipsift.ini");

// Reading a missing file gives defaults and creates nothing. Writes then create the file with CRLF
// breaks, sections in the order they were first written, and keys in insertion order within each
// section.
void TestIniFile::writeOrderFromNothing()
{
    TestPrefix prefix;
    prefix.makeDir("C:\\Cfg");
    IniFile ini(iniPath);
    QVERIFY(!ini.valueExists("PIC", "mP"));
    QCOMPARE(ini.readString("PIC", "mP", "dflt"), QStringLiteral("dflt"));
    // A read of a missing file must not create it.
    QVERIFY(!QFile::exists(prefix.host(iniPath)));

    const QStringList sections{"PIC", "dsPIC", "PIC32"};
    const QStringList keys{"mP", "mB", "mC"};
    // Key is the outer loop, so the writes hop between sections; the expected file still groups
    // each section's keys, so a new key joins its own section rather than the end of the file.
    for (const QString &key : keys) {
        for (const QString &section : sections)
            ini.writeString(section, key, QStringLiteral("C:\\%1\\%2 Defs").arg(key, section));
    }
    ini.writeInteger("TypeSelection", "Value", 0);

    QCOMPARE(prefix.readFile(iniPath), QByteArray("[PIC]\r\n"
                                                  "mP=C:\\mP\\PIC Defs\r\n"
                                                  "mB=C:\\mB\\PIC Defs\r\n"
                                                  "mC=C:\\mC\\PIC Defs\r\n"
                                                  "[dsPIC]\r\n"
                                                  "mP=C:\\mP\\dsPIC Defs\r\n"
                                                  "mB=C:\\mB\\dsPIC Defs\r\n"
                                                  "mC=C:\\mC\\dsPIC Defs\r\n"
                                                  "[PIC32]\r\n"
                                                  "mP=C:\\mP\\PIC32 Defs\r\n"
                                                  "mB=C:\\mB\\PIC32 Defs\r\n"
                                                  "mC=C:\\mC\\PIC32 Defs\r\n"
                                                  "[TypeSelection]\r\n"
                                                  "Value=0\r\n"));
    // These reads come after writes through the same object and must find the written values.
    QVERIFY(ini.valueExists("PIC32", "mB"));
    QCOMPARE(ini.readString("dsPIC", "mC", ""), QStringLiteral("C:\\mC\\dsPIC Defs"));
}

// Section and key names match regardless of case, for reads and for replacing a value.
void TestIniFile::namesIgnoreCase()
{
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[pic]\r\nMP=x\r\n[TYPESELECTION]\r\nvalue=3\r\n");
    IniFile ini(iniPath);
    QVERIFY(ini.valueExists("PIC", "mP"));
    QCOMPARE(ini.readString("Pic", "mp", ""), QStringLiteral("x"));
    QCOMPARE(ini.readInteger("TypeSelection", "Value", 0), 3);
    QVERIFY(!ini.valueExists("PIC", "mB"));
    QVERIFY(!ini.valueExists("dsPIC", "mP"));

    // The stored spelling of names stays; only the value changes.
    ini.writeString("PIC", "mp", "y");
    // Replacing keeps the header "[TYPESELECTION]" and key "value" as stored, as the byte
    // comparison below shows.
    ini.writeInteger("TypeSelection", "Value", 4);
    QCOMPARE(prefix.readFile(iniPath), QByteArray("[pic]\r\nMP=y\r\n[TYPESELECTION]\r\nvalue=4\r\n"));
}

// Each row is a raw stored line and the string readString must return. Blanks, tab included, are
// trimmed around key and value first; then one matching pair of outer quotes, double or single, is
// removed, and the quoted content is kept as is.
void TestIniFile::quotedAndPaddedValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray("k=C:\\Defs") << "C:\\Defs";
    QTest::newRow("blanks around") << QByteArray("  k  =  spaced value \t") << "spaced value";
    QTest::newRow("double quotes") << QByteArray("k=\"C:\\My Defs\"") << "C:\\My Defs";
    QTest::newRow("single quotes") << QByteArray("k='x'") << "x";
    // Trimming runs before unquoting: the value trims to "\" padded \"", and stripping that pair
    // leaves " padded ".
    QTest::newRow("quotes keep inner blanks") << QByteArray("k= \" padded \" ") << " padded ";
    // Only the outermost pair goes: ''x'' becomes 'x'.
    QTest::newRow("only one pair removed") << QByteArray("k=''x''") << "'x'";
    QTest::newRow("mismatched quotes stay") << QByteArray("k=\"x'") << "\"x'";
    // A lone quote cannot be both the opening and the closing one, so it stays.
    QTest::newRow("one quote stays") << QByteArray("k=\"") << "\"";
    QTest::newRow("empty quotes") << QByteArray("k=\"\"") << "";
    QTest::newRow("empty") << QByteArray("k=") << "";
    // The line splits at its first '=', so later ones belong to the value.
    QTest::newRow("equals in value") << QByteArray("k=a=b") << "a=b";
}

// valueExists must be true even for the rows whose value is empty, so existence does not depend on
// a non-empty value.
void TestIniFile::quotedAndPaddedValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, value);
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[S]\r\n" + line + "\r\n");
    IniFile ini(iniPath);
    QVERIFY(ini.valueExists("S", "k"));
    QCOMPARE(ini.readString("S", "k", "default"), value);
}

// Only the first matching key line in the first matching section counts. A later duplicate key,
// and a second section whose name differs only in case, stay invisible to reads and untouched by
// writes.
void TestIniFile::duplicatesFirstWins()
{
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[PIC]\r\nmP=first\r\nMP=second\r\n[pic]\r\nmB=hidden\r\n");
    IniFile ini(iniPath);
    QCOMPARE(ini.readString("PIC", "mP", ""), QStringLiteral("first"));
    QVERIFY(!ini.valueExists("PIC", "mB"));

    ini.writeString("PIC", "mP", "changed");
    // mB exists only in the hidden second section, so it is added to the first one after its last
    // key line, before "[pic]".
    ini.writeString("PIC", "mB", "new");
    QCOMPARE(prefix.readFile(iniPath),
             QByteArray("[PIC]\r\nmP=changed\r\nMP=second\r\nmB=new\r\n[pic]\r\nmB=hidden\r\n"));
    QCOMPARE(ini.readString("PIC", "mB", ""), QStringLiteral("new"));
}

// Rows give the file before a write of "v" to section/key and the exact bytes expected after it.
void TestIniFile::newKeysAndSectionsKeepOtherLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    // Shared file with a leading comment, plus a blank line and a comment between the two
    // sections.
    const QByteArray file("; settings\r\n"
                          "[PIC]\r\n"
                          "mP=a\r\n"
                          "Other = z\r\n"
                          "\r\n"
                          "; a comment\r\n"
                          "[TypeSelection]\r\n"
                          "Value=3\r\n");
    // The new key goes right after the last key line, so the blank and the comment that follow
    // stay in front of the next section.
    QTest::newRow("key after last key, not after blank and comment")
            << file << "PIC"
            << "mB"
            << QByteArray(
                       "; settings\r\n[PIC]\r\nmP=a\r\nOther = z\r\nmB=v\r\n\r\n; a comment\r\n[TypeSelection]\r\nValue=3\r\n");
    // "MP" finds "mP" regardless of case; the stored spelling is kept and only the value changes.
    QTest::newRow("existing key replaced in place")
            << file << "PIC"
            << "MP"
            << QByteArray(
                       "; settings\r\n[PIC]\r\nmP=v\r\nOther = z\r\n\r\n; a comment\r\n[TypeSelection]\r\nValue=3\r\n");
    // An unknown section is appended after the last line, header and key both ending in CRLF.
    QTest::newRow("new section at the end")
            << file << "dsPIC"
            << "mP"
            << QByteArray(
                       "; settings\r\n[PIC]\r\nmP=a\r\nOther = z\r\n\r\n; a comment\r\n[TypeSelection]\r\nValue=3\r\n"
                       "[dsPIC]\r\nmP=v\r\n");
    // A section without keys gets the key directly under its header, before the blank line.
    QTest::newRow("section without keys") << QByteArray("[PIC]\r\n\r\n[X]\r\n") << "PIC"
                                          << "mP" << QByteArray("[PIC]\r\nmP=v\r\n\r\n[X]\r\n");
    // An unterminated last line first gets a CRLF, so the new key starts on a line of its own.
    QTest::newRow("last line without break") << QByteArray("[PIC]\r\nmP=a") << "PIC"
                                             << "mB" << QByteArray("[PIC]\r\nmP=a\r\nmB=v\r\n");
    QTest::newRow("new section after unterminated line") << QByteArray("[PIC]\r\nmP=a") << "PIC32"
                                                         << "mC" << QByteArray("[PIC]\r\nmP=a\r\n[PIC32]\r\nmC=v\r\n");
    // The inserted line ends in CRLF even here, while existing lines keep their LF.
    QTest::newRow("lf lines kept") << QByteArray("[PIC]\nmP=a\n# note\n") << "PIC"
                                   << "mB" << QByteArray("[PIC]\nmP=a\nmB=v\r\n# note\n");
    // The replaced line is rewritten as key=value with the key as stored, dropping padding and
    // quotes, but it keeps its own LF break.
    QTest::newRow("value with blanks replaced, line break kept")
            << QByteArray("[PIC]\n  mP = \" old \"\n[X]\n") << "PIC"
            << "mP" << QByteArray("[PIC]\nmP=v\n[X]\n");
    // A key line before any header belongs to no section, so the write adds a new key under the
    // header.
    QTest::newRow("key line before any section ignored") << QByteArray("mP=top\r\n[PIC]\r\n") << "PIC"
                                                         << "mP" << QByteArray("mP=top\r\n[PIC]\r\nmP=v\r\n");
    // An empty file is treated like a missing one: header plus key, both ending in CRLF.
    QTest::newRow("empty file") << QByteArray() << "PIC"
                                << "mP" << QByteArray("[PIC]\r\nmP=v\r\n");
}

// Runs each row, then reads the key back through the same object.
void TestIniFile::newKeysAndSectionsKeepOtherLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    TestPrefix prefix;
    prefix.writeFile(iniPath, before);
    IniFile ini(iniPath);
    ini.writeString(section, key, "v");
    QCOMPARE(prefix.readFile(iniPath), after);
    QCOMPARE(ini.readString(section, key, ""), QStringLiteral("v"));
}

// Files without a mark (single-byte, "é" as E9), with the UTF-8 mark, and with the UTF-16LE mark;
// the new key must be encoded the way the file already is.
void TestIniFile::encodingKept_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("ansi") << QByteArray("[S]\r\nk=caf\xE9\r\n") << QByteArray("[S]\r\nk=caf\xE9\r\nn=\xE9t\xE9\r\n");
    QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n")
                           << QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\nn=\xC3\xA9t\xC3\xA9\r\n");
    QTest::newRow("utf-16le") << utf16le(QString::fromUtf8("[S]\r\nk=café\r\n"))
                              << utf16le(QString::fromUtf8("[S]\r\nk=café\r\nn=été\r\n"));
}

// Every encoding must decode to the same "café" on read, and the added "été" must be encoded like
// the rest of the file.
void TestIniFile::encodingKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestPrefix prefix;
    prefix.writeFile(iniPath, before);
    IniFile ini(iniPath);
    QCOMPARE(ini.readString("S", "k", ""), QString::fromUtf8("café"));
    ini.writeString("S", "n", QString::fromUtf8("été"));
    QCOMPARE(prefix.readFile(iniPath), after);
}

void TestIniFile::everyOtherByteKept_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // One NUL byte, spliced into lines to check that it does not end parsing of the lines after
    // it.
    const QByteArray nul(1, '\0');
    // The NUL sits in a value line of the first section; two sections follow, and the writes
    // target lines after the NUL or near it.
    const QByteArray noted = "[PIC]\r\nmP=C:\\A\r\nnote=a" + nul
                             + "b\r\n[dsPIC]\r\nmP=C:\\B\r\n[TypeSelection]\r\nValue=1\r\n";
    QTest::newRow("nul inside a line, sections after it")
            << noted << "TypeSelection"
            << "Value"
            << "2"
            << "[PIC]\r\nmP=C:\\A\r\nnote=a" + nul + "b\r\n[dsPIC]\r\nmP=C:\\B\r\n[TypeSelection]\r\nValue=2\r\n";
    QTest::newRow("key added after a line with a nul")
            << noted << "PIC"
            << "mB"
            << "C:\\N"
            << "[PIC]\r\nmP=C:\\A\r\nnote=a" + nul
                       + "b\r\nmB=C:\\N\r\n[dsPIC]\r\nmP=C:\\B\r\n[TypeSelection]\r\nValue=1\r\n";
    // The written line is rebuilt whole, so its own NUL and the bytes after it are gone: "k=1\0x"
    // becomes "k=2".
    QTest::newRow("nul in the line written") << "[S]\r\nk=1" + nul + "x\r\n[T]\r\n"
                                             << "S"
                                             << "k"
                                             << "2" << QByteArray("[S]\r\nk=2\r\n[T]\r\n");

    // Bytes labelled undefined for the code page, in a comment and in a value; they must come
    // through byte for byte.
    const QByteArray undefined("; \x81\x8D\x8F\x90\x9D\r\n[S]\r\nk=\x81\x9D\r\n[T]\r\nx=1\r\n");
    QTest::newRow("undefined code page bytes, key replaced")
            << undefined << "T"
            << "x"
            << "2" << QByteArray("; \x81\x8D\x8F\x90\x9D\r\n[S]\r\nk=\x81\x9D\r\n[T]\r\nx=2\r\n");
    // The new value "é" is written as the single byte E9, as in the ANSI row of encodingKept.
    QTest::newRow("undefined code page bytes, key added")
            << undefined << "S"
            << "n" << QString::fromUtf8("é")
            << QByteArray("; \x81\x8D\x8F\x90\x9D\r\n[S]\r\nk=\x81\x9D\r\nn=\xE9\r\n[T]\r\nx=1\r\n");
    // A lone CR, a lone LF and CR CR LF each end a line well enough for the header and key to be
    // found; each break, and the unterminated last line, stays as it was.
    QTest::newRow("lone cr and lf breaks kept") << QByteArray("[S]\rk=1\n\n[T]\r\r\nx=1") << "S"
                                                << "k"
                                                << "2" << QByteArray("[S]\rk=2\n\n[T]\r\r\nx=1");

    // The UTF-8 mark decides the encoding even with invalid bytes elsewhere: the new value is
    // written as C3 A9, and the bad bytes are kept.
    QTest::newRow("utf-8 mark, invalid bytes elsewhere")
            << QByteArray("\xEF\xBB\xBF[S]\r\nbad=\xFF\xC3\r\n[T]\r\nx=1\r\n") << "T"
            << "x" << QString::fromUtf8("é") << QByteArray("\xEF\xBB\xBF[S]\r\nbad=\xFF\xC3\r\n[T]\r\nx=\xC3\xA9\r\n");
    QTest::newRow("utf-8 mark, nul elsewhere") << "\xEF\xBB\xBF[S]\r\nn=" + nul + "\r\n[T]\r\nx=1\r\n"
                                               << "T"
                                               << "x"
                                               << "2"
                                               << "\xEF\xBB\xBF[S]\r\nn=" + nul + "\r\n[T]\r\nx=2\r\n";
    // As for ANSI files, an unterminated last line gets CRLF before the new section.
    QTest::newRow("utf-8 mark, new section") << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xC3\xA9") << "T"
                                             << "x"
                                             << "1" << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n[T]\r\nx=1\r\n");
    // The trailing odd byte cannot form a UTF-16 unit; new text goes before it, so it is still the
    // last byte.
    QTest::newRow("utf-16le mark, odd last byte stays last") << utf16le("[S]\r\nk=1\r\n") + "Z"
                                                             << "T"
                                                             << "x"
                                                             << "2" << utf16le("[S]\r\nk=1\r\n[T]\r\nx=2\r\n") + "Z";
    // A NUL code unit inside a UTF-16BE line must not hide the key line after it.
    QTest::newRow("utf-16be mark, nul inside a line")
            << utf16be(QStringLiteral("[S]\r\nn=a") + QChar(0) + QStringLiteral("b\r\nk=1\r\n")) << "S"
            << "k"
            << "2" << utf16be(QStringLiteral("[S]\r\nn=a") + QChar(0) + QStringLiteral("b\r\nk=2\r\n"));
    // Read as ANSI, such a file has a NUL after every character; the new section follows all of it.
    QTest::newRow("utf-16le without mark")
            << unmarkedUtf16le("[TypeSelection]\r\nValue=3\r\n") << "TypeSelection"
            << "Value"
            << "0" << unmarkedUtf16le("[TypeSelection]\r\nValue=3\r\n") + "\r\n[TypeSelection]\r\nValue=0\r\n";
}

// A write changes the bytes of its own line, or inserts new ones, and no other byte of the file.
void TestIniFile::everyOtherByteKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TestPrefix prefix;
    prefix.writeFile(iniPath, before);
    IniFile ini(iniPath);
    ini.writeString(section, key, value);
    QCOMPARE(prefix.readFile(iniPath), after);
    // The "missing" default matches no row's value, so a failed lookup fails the comparison.
    QCOMPARE(ini.readString(section, key, "missing"), value);
}

// UTF-16 without a mark is not recognised, so every lookup fails and readInteger returns its
// default of -1.
void TestIniFile::utf16WithoutMarkYieldsNoKeys()
{
    TestPrefix prefix;
    const QByteArray before = unmarkedUtf16le("[PIC]\r\nmP=C:\\Defs\r\n[TypeSelection]\r\nValue=3\r\n");
    prefix.writeFile(iniPath, before);
    IniFile ini(iniPath);
    QVERIFY(!ini.valueExists("PIC", "mP"));
    QVERIFY(!ini.valueExists("TypeSelection", "Value"));
    QCOMPARE(ini.readInteger("TypeSelection", "Value", -1), -1);
}

// Each read reflects the file on disk at that moment: writes through another object, outside
// changes and deletion are all seen.
void TestIniFile::readsSeeEveryChange()
{
    TestPrefix prefix;
    prefix.makeDir("C:\\Cfg");
    // Two objects on one file, named in different case: a new file takes the case it was written with.
    IniFile writer("c:\\cfg\\CHIPSIFT.INI");
    IniFile reader(iniPath);
    writer.writeInteger("TypeSelection", "Value", 2);
    // The new file on disk takes the writer's spelling, not the reader's.
    QCOMPARE(QDir(prefix.host("C:\\Cfg")).entryList(QDir::Files), QStringList{"CHIPSIFT.INI"});
    // The reader's differently cased path still reaches the same file.
    QCOMPARE(reader.readInteger("TypeSelection", "Value", 0), 2);
    // A change made outside the objects is seen by the next read.
    prefix.writeFile("C:\\Cfg\\CHIPSIFT.INI", "[TypeSelection]\r\nValue=5\r\n");
    QCOMPARE(reader.readInteger("TypeSelection", "Value", 0), 5);
    // After deletion, reads find nothing, and none throws.
    QVERIFY(QFile::remove(prefix.host("C:\\Cfg\\CHIPSIFT.INI")));
    QVERIFY(!reader.valueExists("TypeSelection", "Value"));
    // fileName gives back the path passed to the constructor, not the spelling on disk.
    QCOMPARE(reader.fileName(), iniPath);
}

// Paths where no file can be created: a folder already takes the name, a regular file stands where
// a folder should be, or the folder is missing. Each message quotes the path exactly as given,
// slashes included.
void TestIniFile::refusedWrite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("a folder in the file's place") << "C:\\Cfg\\Folder.ini"
                                                  << "Unable to write to C:\\Cfg\\Folder.ini";
    QTest::newRow("under a plain file") << "C:/Cfg/plain.txt/x.ini"
                                        << "Unable to write to C:/Cfg/plain.txt/x.ini";
    QTest::newRow("missing folder") << "C:\\NoDir\\x.ini"
                                    << "Unable to write to C:\\NoDir\\x.ini";
}

// Both obstacles are set up for every row, so each row can also check that neither was replaced.
void TestIniFile::refusedWrite()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    TestPrefix prefix;
    prefix.makeDir("C:\\Cfg\\Folder.ini");
    prefix.writeFile("C:\\Cfg\\plain.txt", "keep");
    IniFile ini(path);
    // Reading an unusable path just reports no value.
    QVERIFY(!ini.valueExists("PIC", "mP"));
    try {
        ini.writeString("PIC", "mP", "x");
        // Reached only if the write did not throw.
        QFAIL("no IniWriteError");
    } catch (const IniWriteError &error) {
        QCOMPARE(error.message(), message);
    }
    // The folder and the plain file must survive the refused write unchanged.
    QVERIFY(QFileInfo(prefix.host("C:\\Cfg\\Folder.ini")).isDir());
    QCOMPARE(prefix.readFile("C:\\Cfg\\plain.txt"), QByteArray("keep"));
}

// Permission tests that only bind a non-root user; root is skipped because it ignores these modes.
void TestIniFile::readOnlyFileForUser()
{
    if (geteuid() == 0)
        QSKIP("root reads unreadable files and writes into read-only folders");
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[TypeSelection]\r\nValue=1\r\n");
    const QString host = prefix.host(iniPath);
    const QString folder = prefix.host("C:\\Cfg");
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner;
    IniFile ini(iniPath);

    // Read-only file in a read-only folder: no way to write it.
    QFile::setPermissions(host, QFile::ReadOwner);
    // The folder loses write access as well, so no new file can be made beside the old one.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QString message;
    try {
        ini.writeInteger("TypeSelection", "Value", 2);
    } catch (const IniWriteError &error) {
        message = error.message();
    }
    // Permissions are restored before the comparisons, which return early on failure and would
    // leave the folder locked.
    QFile::setPermissions(folder, readWrite | QFile::ExeOwner);
    QCOMPARE(message, QStringLiteral("Unable to write to C:\\Cfg\\Chipsift.ini"));
    // The refused write changed nothing; the old value still reads back.
    QCOMPARE(ini.readInteger("TypeSelection", "Value", 0), 1);

    // An unreadable file reads as empty and is not overwritten.
    QFile::setPermissions(host, QFile::WriteOwner);
    QVERIFY(!ini.valueExists("TypeSelection", "Value"));
    // The write must throw rather than replace the unreadable file with one holding only the new
    // key.
    QVERIFY_THROWS_EXCEPTION(IniWriteError, ini.writeString("PIC", "mP", "x"));
    QFile::setPermissions(host, readWrite);
    QCOMPARE(prefix.readFile(iniPath), QByteArray("[TypeSelection]\r\nValue=1\r\n"));
}

// Refused like on Windows, for root too, and kept as it was; a writable file keeps its mode.
void TestIniFile::readOnlyFileInWritableFolder()
{
    TestPrefix prefix;
    const QByteArray before("[TypeSelection]\r\nValue=1\r\n");
    prefix.writeFile(iniPath, before);
    const QByteArray host = QFile::encodeName(prefix.host(iniPath));
    // Returns the permission bits, masked to 07777, or all bits set when stat fails, which matches
    // neither expected mode.
    const auto modeOf = [&host] {
        struct stat status {};
        return ::stat(host.constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
    };
    IniFile ini(iniPath);

    // Read-only for everyone while the folder stays writable, so the refusal comes from the file's
    // own mode; root is not skipped here.
    QCOMPARE(::chmod(host.constData(), 0444), 0);
    QString message;
    try {
        ini.writeInteger("TypeSelection", "Value", 2);
    } catch (const IniWriteError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Unable to write to C:\\Cfg\\Chipsift.ini"));
    QCOMPARE(prefix.readFile(iniPath), before);
    // The mode stays 0444 after the refusal.
    QCOMPARE(modeOf(), mode_t(0444));
    QCOMPARE(ini.readInteger("TypeSelection", "Value", 0), 1);

    // Owner-writable again; after the write the mode must still be 0640.
    QCOMPARE(::chmod(host.constData(), 0640), 0);
    ini.writeInteger("TypeSelection", "Value", 2);
    QCOMPARE(prefix.readFile(iniPath), QByteArray("[TypeSelection]\r\nValue=2\r\n"));
    QCOMPARE(modeOf(), mode_t(0640));
}

// A tiny file system is mounted on the folder and filled; a write that does not fit must leave the
// old file intact. Skipped when mounting is not possible.
void TestIniFile::fullDiskKeepsFile()
{
    TestPrefix prefix;
    SmallDisk disk(prefix.host("C:\\Cfg"));
    if (!disk.isMounted())
        QSKIP("a small file system cannot be mounted here (this takes root)");
    const QByteArray before(
            "[TypeSelection]\r\nValue=1\r\n[PIC]\r\nmC=C:\\Program Files\\Compilers\\mikroC PRO for PIC\\Defs\r\n");
    prefix.writeFile(iniPath, before);
    // The disk is filled before the object exists, so the write below is the first to need space.
    disk.fill();
    IniFile ini(iniPath);
    QString message;
    try {
        // A 5000-character value, well beyond the room left.
        ini.writeString("PIC", "mB", QString(5000, u'x'));
    } catch (const IniWriteError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Unable to write to C:\\Cfg\\Chipsift.ini"));
    QCOMPARE(prefix.readFile(iniPath), before);
    // Hidden entries are listed too, so any file left over by the failed write, hidden or not,
    // would show up beside the settings file and filler.
    QCOMPARE(QDir(prefix.host("C:\\Cfg")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Chipsift.ini", "filler"}));
}

// A settings file that is a link is written through to a regular file and refused for anything else.
void TestIniFile::linkedFile()
{
    TestPrefix prefix;
    prefix.writeFile("C:\\Dotfiles\\Chipsift.ini", "[TypeSelection]\r\nValue=1\r\n");
    prefix.makeDir("C:\\Cfg");
    const QByteArray link = QFile::encodeName(prefix.host(iniPath));
    // The settings path becomes a symbolic link to the real file in another folder.
    QCOMPARE(::symlink(QFile::encodeName(prefix.host("C:\\Dotfiles\\Chipsift.ini")).constData(), link.constData()), 0);
    IniFile ini(iniPath);
    ini.writeInteger("TypeSelection", "Value", 2);
    QCOMPARE(prefix.readFile("C:\\Dotfiles\\Chipsift.ini"), QByteArray("[TypeSelection]\r\nValue=2\r\n"));
    // The write went through to the target; the link itself was not replaced by a regular file.
    QVERIFY(QFileInfo(prefix.host(iniPath)).isSymLink());

    // The remaining part needs a character device node, which only root can create.
    if (geteuid() != 0)
        QSKIP("a device node takes root to make");
    const QByteArray device = QFile::encodeName(prefix.host("C:\\Dotfiles\\null"));
    QCOMPARE(::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // The link is repointed from the regular file to the device node.
    QCOMPARE(::unlink(link.constData()), 0);
    QCOMPARE(::symlink(device.constData(), link.constData()), 0);
    QString message;
    try {
        ini.writeInteger("TypeSelection", "Value", 3);
    } catch (const IniWriteError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Unable to write to C:\\Cfg\\Chipsift.ini"));
    struct stat status {};
    QCOMPARE(::stat(device.constData(), &status), 0);
    // The device node is still a character device after the refused write.
    QVERIFY(S_ISCHR(status.st_mode));
}

// Two processes write keys of their own to one file at the same time: every key written is kept.
void TestIniFile::twoProcessesKeepEachOthersKeys()
{
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[TypeSelection]\r\nValue=1\r\n");
    // Keys written by each process; enough writes that overlapping updates are likely.
    const int keys = 60;
    QList<pid_t> children;
    for (const char *section : {"First", "Second"}) {
        // Each child gets its own IniFile and leaves with _exit, which skips the test framework's
        // exit handling in the child; any Error gives exit status 1.
        const pid_t child = ::fork();
        if (child == 0) {
            IniFile ini(iniPath);
            try {
                for (int i = 0; i < keys; ++i)
                    ini.writeInteger(QLatin1String(section), QStringLiteral("k%1").arg(i), i);
            } catch (const Error &) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        // A negative pid means fork failed.
        QVERIFY(child > 0);
        children.append(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must finish cleanly; a child that threw shows up here as status 1.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniFile ini(iniPath);
    QStringList lost;
    for (const char *section : {"First", "Second"}) {
        for (int i = 0; i < keys; ++i) {
            // Missing or wrong keys are collected by name, so a failure lists exactly which writes
            // were lost.
            if (ini.readInteger(QLatin1String(section), QStringLiteral("k%1").arg(i), -1) != i)
                lost.append(QStringLiteral("%1/k%2").arg(QLatin1String(section)).arg(i));
        }
    }
    QCOMPARE(lost, QStringList());
    // The key that was there before the children ran must survive their writes.
    QCOMPARE(ini.readInteger("TypeSelection", "Value", 0), 1);
    // Hidden entries are listed too, so no helper file may be left behind.
    QCOMPARE(QDir(prefix.host("C:\\Cfg")).entryList(QDir::Files | QDir::Hidden), QStringList{"Chipsift.ini"});
}

// Rows give the stored text and the expected result, or -99, the default, for anything not a valid
// integer. Values are trimmed and unquoted like strings; decimal takes an optional sign, and hex
// needs a 0x, 0X or $ prefix.
void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("3") << 3;
    QTest::newRow("negative") << QByteArray("-2") << -2;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("padded") << QByteArray("  42 ") << 42;
    QTest::newRow("quoted") << QByteArray("\"5\"") << 5;
    QTest::newRow("0x") << QByteArray("0x1F") << 31;
    QTest::newRow("0X lower digits") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar") << QByteArray("$1F") << 31;
    // A sign may come before the $ prefix: -$1F is -31.
    QTest::newRow("negative dollar") << QByteArray("-$1F") << -31;
    // Hex is read as a 32-bit pattern, so eight F digits give -1 rather than overflowing.
    QTest::newRow("dollar, all bits") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("0x alone") << QByteArray("0x") << -99;
    QTest::newRow("dollar alone") << QByteArray("$") << -99;
    QTest::newRow("sign alone") << QByteArray("-") << -99;
    QTest::newRow("letters") << QByteArray("abc") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("trailing letters") << QByteArray("12abc") << -99;
    QTest::newRow("inner blank") << QByteArray("1 2") << -99;
    QTest::newRow("bad hex digit") << QByteArray("0x1G") << -99;
    // Hex digits without a prefix are not decimal either, so the default is returned.
    QTest::newRow("hex without marker") << QByteArray("1F") << -99;
    // One past the int maximum; decimal overflow is rejected, unlike the hex bit pattern above.
    QTest::newRow("decimal overflow") << QByteArray("2147483648") << -99;
    // Nine hex digits exceed 32 bits and are rejected.
    QTest::newRow("hex overflow") << QByteArray("$100000000") << -99;
    QTest::newRow("fraction") << QByteArray("1.5") << -99;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    TestPrefix prefix;
    prefix.writeFile(iniPath, "[TypeSelection]\r\nValue=" + stored + "\r\n");
    IniFile ini(iniPath);
    QCOMPARE(ini.readInteger("TypeSelection", "Value", -99), expected);
    // A missing key yields whichever default the call passes, here -7 instead of -99.
    QCOMPARE(ini.readInteger("TypeSelection", "Missing", -7), -7);
}

// A negative integer is written in decimal with its minus sign, in a new file with CRLF breaks.
void TestIniFile::writeInteger()
{
    TestPrefix prefix;
    prefix.makeDir("C:\\Cfg");
    IniFile ini(iniPath);
    ini.writeInteger("TypeSelection", "Value", -5);
    QCOMPARE(prefix.readFile(iniPath), QByteArray("[TypeSelection]\r\nValue=-5\r\n"));
    QCOMPARE(ini.readInteger("TypeSelection", "Value", 0), -5);
}

// Runs the test slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
