// SPDX-License-Identifier: MIT
#include "dialogs/EditorText.h"

#include <QTest>

using namespace dialogs;

class TestEditorText : public QObject {
    Q_OBJECT

private slots:
    // Columns: a text with LF breaks, a position in it, and that position's offset when every
    // break counts as CR LF.
    void offsetsCountLineBreaksTwice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("offset");
        QTest::newRow("start") << "ab\ncd" << 0 << 0;
        QTest::newRow("before the break") << "ab\ncd" << 2 << 2;
        // Position 3 is just past the break, which adds one: 3+1 = 4.
        QTest::newRow("after the break") << "ab\ncd" << 3 << 4;
        QTest::newRow("end") << "ab\ncd" << 5 << 6;
        // Three breaks come before position 3, each adding one: 3+3 = 6.
        QTest::newRow("empty lines") << "\n\n\nx" << 3 << 6;
        QTest::newRow("final break") << "a\n" << 2 << 3;
    }

    void offsetsCountLineBreaksTwice()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, offset);
        // Each conversion is checked both ways, and withCrLf must agree: its first offset
        // characters are exactly offset long and equal withCrLf of the first position characters.
        QCOMPARE(crLfOffset(text, position), offset);
        QCOMPARE(textPosition(text, offset), position);
        QCOMPARE(withCrLf(text).left(offset).size(), offset);
        QCOMPARE(withCrLf(text).left(offset), withCrLf(text.left(position)));
    }

    // Stand-ins for what the text control cannot show as itself; every other character is itself.
    void shownCharacters_data()
    {
        // Codes are ints, so the expected values can be written as plain hex numbers in the rows.
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("shown");
        QTest::newRow("NUL") << 0x0000 << 0x2400;
        QTest::newRow("paragraph separator") << 0x2029 << 0x00B6;
        QTest::newRow("U+FDD0") << 0xFDD0 << 0xFFFD;
        QTest::newRow("U+FDD1") << 0xFDD1 << 0xFFFD;
        // Rows whose two values are equal check that nearby code points are left as they are.
        QTest::newRow("line separator") << 0x2028 << 0x2028;
        QTest::newRow("U+FDD2") << 0xFDD2 << 0xFDD2;
        QTest::newRow("letter") << int('a') << int('a');
    }

    void shownCharacters()
    {
        QFETCH(int, character);
        QFETCH(int, shown);
        QCOMPARE(shownCharacter(QChar(char16_t(character))), QChar(char16_t(shown)));
    }

    void lineBreaksBecomeLf()
    {
        // CR LF, a lone CR and a lone LF each become one LF, so "\r\r\n" gives two, while U+2028
        // and U+2029 stay.
        QCOMPARE(withLfBreaks(u"a\r\nb\rc\nd\r\r\n\u2028\u2029"), QStringLiteral(u"a\nb\nc\nd\n\n\u2028\u2029"));
    }

    void offsetBetweenCrAndLfGoesToTheBreak()
    {
        // Offset 3 falls between the CR and LF of the first break, so it maps to the break at
        // position 2; an offset past the end maps to the length, 5.
        QCOMPARE(textPosition(u"ab\ncd", 3), 2);
        QCOMPARE(textPosition(u"ab\ncd", 99), 5);
    }

    // Columns: text, pattern, start offset and the expected index, where -1 means not found.
    void searchFoldsAsciiLettersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("upper text, lower pattern") << "xxABCxx"
                                                   << "abc" << 0 << 2;
        QTest::newRow("lower text, upper pattern") << "xxabcxx"
                                                   << "ABC" << 0 << 2;
        // Only ASCII letters are folded, so é and É differ and "CAFÉ" is not found.
        QTest::newRow("accented letters compared exactly")
                << QString::fromUtf8("caf\u00e9") << QString::fromUtf8("CAF\u00c9") << 0 << -1;
        QTest::newRow("accented letter same case")
                << QString::fromUtf8("caf\u00e9") << QString::fromUtf8("F\u00e9") << 0 << 2;
        QTest::newRow("from skips earlier match") << "aaaa"
                                                  << "aa" << 1 << 1;
        // A match may begin exactly at from; from 3 leaves one character, too few for "aa".
        QTest::newRow("no overlap after a match") << "aaaa"
                                                  << "aa" << 2 << 2;
        QTest::newRow("nothing left") << "aaaa"
                                      << "aa" << 3 << -1;
        QTest::newRow("from at the end") << "aaaa"
                                         << "a" << 4 << -1;
        // An empty pattern gives -1, not from.
        QTest::newRow("empty pattern finds nothing") << "aaaa"
                                                     << "" << 0 << -1;
        // CR and LF in the text are ordinary characters to the search.
        QTest::newRow("across a line break") << "ab\r\ncd"
                                             << "b\r\nc" << 0 << 1;
    }

    void searchFoldsAsciiLettersOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(findIgnoringAsciiCase(text, pattern, from), expected);
    }
};

// Runs without an application object, as these tests create no widgets.
QTEST_APPLESS_MAIN(TestEditorText)
#include "tst_editortext.moc"
