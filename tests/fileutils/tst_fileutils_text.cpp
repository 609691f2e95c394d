// SPDX-License-Identifier: MIT
#include "fileutils/FileUtils.h"

#include <QTest>

using namespace fileutils;

// Tables are written with "|" between entries, "~" standing for an empty entry.
static QStringList entries(const QString &table)
{
    // An empty table gives no entries; splitting it would instead give one empty entry.
    if (table.isEmpty())
        return {};
    QStringList list = table.split(QLatin1Char('|'));
    for (QString &entry : list) {
        // "~" becomes an empty entry, so a table can hold empty lines.
        if (entry == QLatin1String("~"))
            entry.clear();
    }
    return list;
}

// Checks SplitAtChar, CleanLines, PosFrom and AttrMatches and the values of the named CleanLines
// options.
class TestFileUtilsText : public QObject {
    Q_OBJECT

private slots:
    void splitAtChar_data();
    void splitAtChar();
    void splitAtCharRefillsPieces();
    void cleanLines_data();
    void cleanLines();
    void posFrom_data();
    void posFrom();
    void posFromCodeUnitsBeyondLatin1();
    void attrMatches_data();
    void attrMatches();
    void namedOptionsHaveTheirBitValues();
};

void TestFileUtilsText::splitAtChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no separator") << "abc" << QStringList{"abc"};
    // Separators next to each other give an empty piece between them.
    QTest::newRow("two in a row") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("leading") << ";a" << QStringList{"", "a"};
    QTest::newRow("trailing") << "a;" << QStringList{"a", ""};
    QTest::newRow("only separator") << ";" << QStringList{"", ""};
    QTest::newRow("pieces not trimmed") << " a ; b;; " << QStringList{" a ", " b", "", " "};
}

void TestFileUtilsText::splitAtChar()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    // The list is seeded so the comparison proves SplitAtChar replaces the previous contents.
    QStringList result{"left over"};
    SplitAtChar(text, result, QLatin1Char(';'));
    QCOMPARE(result, pieces);
}

void TestFileUtilsText::splitAtCharRefillsPieces()
{
    QStringList pieces{"old", "entries"};
    // A path split at backslashes gives the drive and each component, and the two old entries are
    // gone.
    SplitAtChar(QStringLiteral("C:\\a\\b"), pieces, QLatin1Char('\\'));
    QCOMPARE(pieces, (QStringList{"C:", "a", "b"}));
    // Empty text gives an empty list rather than one empty piece.
    SplitAtChar(QString(), pieces, QLatin1Char('\\'));
    QVERIFY(pieces.isEmpty());
}

void TestFileUtilsText::cleanLines_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("expected");

    // Six lines: empty, two spaces, x, empty, y, empty.
    const QString six = QStringLiteral("~|  |x|~|y|~");
    // Option 8 drops the blank lines at the start, counting the line of two spaces as blank.
    QTest::newRow("leading blanks") << six << 8 << "x|~|y|~";
    QTest::newRow("trailing blanks") << six << 16 << "~|  |x|~|y";
    QTest::newRow("both ends") << six << 24 << "x|~|y";
    QTest::newRow("all blanks") << six << 32 << "x|y";
    // 33 is 32 plus the trim bit, and gives the same result as 32 alone.
    QTest::newRow("all blanks and trim") << six << 33 << "x|y";
    QTest::newRow("nothing asked") << six << 0 << six;
    // 192 sets only bits 64 and 128, so the lines come back untouched.
    QTest::newRow("bits 64 and 128 do nothing") << six << 192 << six;

    // Three lines with padding: spaces and a tab around "a", a control character before " b" and
    // CR LF after it, and a bare "c".
    const QString padded = QStringLiteral(" \ta \t|\x01 b\r\n|c");
    QTest::newRow("trim") << padded << 1 << "a|b|c";
    // 6 is left plus right, which trims both ends just like option 1.
    QTest::newRow("left and right trim both ends") << padded << 6 << "a|b|c";
    QTest::newRow("left only keeps trailing") << padded << 2 << "a \t|b\r\n|c";
    // The right trim removes the trailing CR LF but keeps the leading control character and space.
    QTest::newRow("right only keeps leading") << padded << 4 << " \ta|\x01 b|c";
    QTest::newRow("trim wins over left") << padded << 3 << "a|b|c";
    // A non-breaking space is kept while the trailing space is removed.
    QTest::newRow("non-breaking space is not trimmed")
            << QString(QChar(0xA0)) + "a " << 1 << QString(QChar(0xA0)) + "a";

    const QString blanks = QStringLiteral("~| |\t");
    QTest::newRow("only blanks, leading") << blanks << 8 << "";
    QTest::newRow("only blanks, trailing") << blanks << 16 << "";
    QTest::newRow("only blanks, all") << blanks << 32 << "";
    // The tab line and the trailing empty line are dropped, yet " x " keeps its spaces, since no
    // trim bit is set.
    QTest::newRow("blank test trims, text stays") << QStringLiteral("\t| x |~") << 24 << " x ";
    QTest::newRow("empty list, trim") << "" << 1 << "";
    // An empty list stays empty under every option.
    QTest::newRow("empty list, everything") << "" << 255 << "";
}

void TestFileUtilsText::cleanLines()
{
    QFETCH(QString, input);
    QFETCH(int, options);
    QFETCH(QString, expected);
    QStringList lines = entries(input);
    CleanLines(lines, static_cast<quint8>(options));
    // The expected table goes through the same conversion as the input.
    QCOMPARE(lines, entries(expected));
}

void TestFileUtilsText::posFrom_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startPos");
    QTest::addColumn<int>("result");
    // PosFrom gives 1-based positions and 0 for no match; from position 3 the next "a" in "banana"
    // is at 4.
    QTest::newRow("one char from 3") << "a"
                                     << "banana" << 3 << 4;
    QTest::newRow("one char at start") << "b"
                                       << "banana" << 1 << 1;
    QTest::newRow("one char at end") << "a"
                                     << "banana" << 6 << 6;
    QTest::newRow("one char missing") << "x"
                                      << "banana" << 1 << 0;
    // The search runs forward only, so the "b" at position 1 is not found from position 2.
    QTest::newRow("one char after last") << "b"
                                         << "banana" << 2 << 0;
    QTest::newRow("ana from 1") << "ana"
                                << "banana" << 1 << 2;
    QTest::newRow("ana from 3") << "ana"
                                << "banana" << 3 << 4;
    // From 5 only "na" remains, too short for "ana".
    QTest::newRow("ana from 5") << "ana"
                                << "banana" << 5 << 0;
    QTest::newRow("nab") << "nab"
                         << "banana" << 1 << 0;
    QTest::newRow("case counts") << "Ana"
                                 << "banana" << 1 << 0;
    QTest::newRow("whole text") << "banana"
                                << "banana" << 1 << 1;
    QTest::newRow("longer than text") << "bananas"
                                      << "banana" << 1 << 0;
    // Start 7 lies past the six-unit text and gives 0 rather than failing.
    QTest::newRow("start beyond end") << "na"
                                      << "banana" << 7 << 0;
    QTest::newRow("one char start beyond end") << "a"
                                               << "banana" << 7 << 0;
    // An empty pattern gives 0 even though the text is not empty.
    QTest::newRow("empty pattern") << ""
                                   << "banana" << 1 << 0;
    QTest::newRow("empty text") << "a"
                                << "" << 1 << 0;
    // "aab" starts at 4 in "aaaaab", after several partial matches of a's.
    QTest::newRow("repeated units") << "aab"
                                    << "aaaaab" << 1 << 4;
    QTest::newRow("match at last start") << "xyz"
                                         << "abcxyz" << 1 << 4;
    // The first window "abce" fails on its last unit, and the match is found at 5.
    QTest::newRow("mismatch shifts past") << "abcd"
                                          << "abceabcd" << 1 << 5;
    // A start exactly at the match position finds it there.
    QTest::newRow("start at match") << "na"
                                    << "banana" << 5 << 5;
}

void TestFileUtilsText::posFrom()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, startPos);
    QFETCH(int, result);
    QCOMPARE(PosFrom(pattern, text, startPos), result);
}

// The skip table covers every 16-bit code unit, surrogate halves included.
void TestFileUtilsText::posFromCodeUnitsBeyondLatin1()
{
    // Positions in code units: 1 euro, 2 A-macron, 3 and 4 the emoji's surrogate pair, 5 euro, 6
    // and 7 the emoji again, 8 "x".
    const QString text = QStringLiteral("\u20AC\u0100\U0001F600\u20AC\U0001F600x");
    QCOMPARE(PosFrom(QStringLiteral("\U0001F600x"), text, 1), 6);
    QCOMPARE(PosFrom(QStringLiteral("\U0001F600"), text, 1), 3);
    // 0xDE00 is the emoji's low surrogate; searching it alone from 5 finds the half at 7.
    QCOMPARE(PosFrom(QString(QChar(0xDE00)), text, 5), 7);
    // A-macron is followed by a surrogate, not by the euro, so the pair is not found.
    QCOMPARE(PosFrom(QStringLiteral("\u0100\u20AC"), text, 1), 0);
    // A long text where the last pattern unit never occurs: Horspool skips by the full length.
    QString haystack(5000, QChar(0xFFFF));
    haystack += QStringLiteral("needle");
    QCOMPARE(PosFrom(QStringLiteral("needle"), haystack, 1), 5001);
    // Starting one past the match start finds nothing more.
    QCOMPARE(PosFrom(QStringLiteral("needle"), haystack, 5002), 0);
}

void TestFileUtilsText::attrMatches_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("normalised");

    // A archived file, B plain file (no bits / normal bit), C read-only archived file,
    // D directory, E hidden directory, F archived directory.
    struct Entry {
        // Row-name prefix; its first letter is looked up in each rule's accept list.
        const char *name;
        // Attribute bits as the entry has them.
        int attr;
        // Normalised value AttrMatches is expected to report under the inclusive rule.
        int inclusive;
        // Normalised value expected under any other rule.
        int exact;
    };
    // B0 and B80 share the letter B, so a rule accepts or rejects both together.
    const Entry entries[] = {
            {"A", 0x20, 0xE0, 0x60}, {"B0", 0x00, 0xC0, 0xC0}, {"B80", 0x80, 0xC0, 0xC0}, {"C", 0x21, 0x61, 0x61},
            {"D", 0x10, 0x90, 0x90}, {"E", 0x12, 0x12, 0x12},  {"F", 0x30, 0xB0, 0x30},
    };
    struct Rule {
        int wanted;
        int mode;            // 1 inclusive, 0 exact
        const char *accepts; // entries accepted, by letter
    };
    // Rules with modes 7 and 2 are expected to act like exact, since row building takes the exact
    // column for every mode except 1.
    const Rule rules[] = {
            {0, 1, "AB"},   {0, 0, "B"},    {0x20, 0, "A"},     {0x10, 1, "DF"},    {0x50, 1, "ABDF"}, {0x96, 1, "DEF"},
            {0x21, 1, "C"}, {0x21, 0, "C"}, {511, 1, "ABCDEF"}, {511, 0, "ABCDEF"}, {0x21, 7, "C"},    {0, 2, "B"},
    };
    for (const Rule &rule : rules) {
        for (const Entry &entry : entries) {
            // An entry is accepted when its first letter is in the rule's accept list.
            const bool accepted = QByteArray(rule.accepts).contains(entry.name[0]);
            const int normalised = rule.mode == 1 ? entry.inclusive : entry.exact;
            // Rows are named from the wanted bits, mode and entry, for example "wanted 0x20 mode 0
            // A".
            QTest::addRow("wanted %#x mode %d %s", rule.wanted, rule.mode, entry.name)
                    << rule.wanted << rule.mode << entry.attr << accepted << normalised;
        }
    }
    // Bits above the low seven are dropped from the entry before anything else.
    QTest::newRow("high bits dropped") << 0x20 << 0 << (0x100 | 0x80 | 0x20) << true << 0x60;
    // The volume-label bit 0x08 wanted exactly matches an entry with only that bit.
    QTest::newRow("volume label kind") << 0x08 << 0 << 0x08 << true << 0x88;
    // Wanting 0x18 rejects a plain directory 0x10, though the result is still written as 0x90.
    QTest::newRow("kinds are compared exactly") << 0x18 << 0 << 0x10 << false << 0x90;
}

void TestFileUtilsText::attrMatches()
{
    QFETCH(int, wanted);
    QFETCH(int, mode);
    QFETCH(int, entry);
    QFETCH(bool, accepted);
    QFETCH(int, normalised);
    // Seeded with -1 to show AttrMatches writes the normalised value even when it rejects the
    // entry.
    qint32 result = -1;
    QCOMPARE(AttrMatches(wanted, entry, static_cast<quint8>(mode), result), accepted);
    QCOMPARE(result, normalised);
}

void TestFileUtilsText::namedOptionsHaveTheirBitValues()
{
    // The option names must equal the bit values that the CleanLines rows pass as plain numbers.
    QCOMPARE(lcTrim, 1);
    QCOMPARE(lcTrimLeft, 2);
    QCOMPARE(lcTrimRight, 4);
    QCOMPARE(lcDropLeadingBlanks, 8);
    QCOMPARE(lcDropTrailingBlanks, 16);
    QCOMPARE(lcDropBlankLines, 32);
}

// Guiless main: these checks need no GUI.
QTEST_GUILESS_MAIN(TestFileUtilsText)
#include "tst_fileutils_text.moc"
