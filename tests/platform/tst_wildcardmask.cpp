// SPDX-License-Identifier: MIT
#include "platform/Errors.h"
#include "platform/WildcardMask.h"

#include <QTest>

using namespace platform;

// Data-driven tests of matchesMask. QTest pairs each test slot with the slot of the same name plus
// "_data", and runs it once for every row that slot adds.
class TestWildcardMask : public QObject {
    Q_OBJECT

private slots:
    void match_data();
    void match();
    void malformed_data();
    void malformed();
};

void TestWildcardMask::match_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("expected");

    // These first rows show that matching ignores case and must use up the whole name. "whole name
    // only" fails because the mask leaves ".bak" unmatched, and a mask longer than the name can
    // never match.
    QTest::newRow("literal") << "P16F84A.mlk"
                             << "P16F84A.mlk" << true;
    QTest::newRow("literal, other case") << "p16f84a.MLK"
                                         << "P16F84A.mlk" << true;
    QTest::newRow("whole name only") << "P16F84A.mlk.bak"
                                     << "P16F84A.mlk" << false;
    QTest::newRow("mask longer than name") << "P16"
                                           << "P16F" << false;
    QTest::newRow("star any run") << "P16F84A.mlk"
                                  << "*.mlk" << true;
    // The star may match an empty run, so "*.mlk" accepts ".mlk" and a lone "*" accepts even the
    // empty name.
    QTest::newRow("star empty run") << ".mlk"
                                    << "*.mlk" << true;
    QTest::newRow("star alone") << "anything at all"
                                << "*" << true;
    QTest::newRow("star alone, empty name") << ""
                                            << "*" << true;
    // A star is not stopped by backslashes, so "*\\old\\*" matches across several path components,
    // and "old" matches "Old" because case is ignored.
    QTest::newRow("star crosses delimiters") << "C:\\Defs\\Old\\x.mlk"
                                             << "*\\old\\*" << true;
    QTest::newRow("star in the middle") << "P18F4550.mlk"
                                        << "P18*.mlk" << true;
    // In "abcabcabd" against "*abd", a matcher that fixes the star's run at the first "ab" fails
    // on the "c". The row passes only if the star keeps growing its run until "abd" lines up with
    // the last three characters.
    QTest::newRow("star needs backtracking") << "abcabcabd"
                                             << "*abd" << true;
    QTest::newRow("two stars") << "a.b.c"
                               << "*.*" << true;
    // "*.*" still needs a literal dot, so "abc" fails even though both stars could match empty
    // runs.
    QTest::newRow("star-dot-star needs a dot") << "abc"
                                               << "*.*" << false;
    QTest::newRow("star suffix mismatch") << "P16F84A.mlk"
                                          << "*.txt" << false;
    QTest::newRow("question one character") << "P16F84A"
                                            << "P16F8?A" << true;
    // "?" takes exactly one character, and "P16F8A" is one character short of "P16F8?A".
    QTest::newRow("question not zero characters") << "P16F8A"
                                                  << "P16F8?A" << false;
    QTest::newRow("question at end") << "ab"
                                     << "a?" << true;
    QTest::newRow("set member") << "b.txt"
                                << "[abc].txt" << true;
    QTest::newRow("set non-member") << "d.txt"
                                    << "[abc].txt" << false;
    // Set membership ignores case in both directions: "B" is in "[abc]", "b" is in "[ABC]", and
    // "Q" falls in "[p-r]".
    QTest::newRow("set ignores case") << "B.txt"
                                      << "[abc].txt" << true;
    QTest::newRow("set capitals match small") << "b.txt"
                                              << "[ABC].txt" << true;
    QTest::newRow("range") << "P18x"
                           << "P1[5-8]x" << true;
    QTest::newRow("range outside") << "P19x"
                                   << "P1[5-8]x" << false;
    QTest::newRow("letter range other case") << "Q"
                                             << "[p-r]" << true;
    // "[!...]" negates a set or a range. The negation also ignores case, so "C" counts as inside
    // "a-f" and "[!a-f]" rejects it.
    QTest::newRow("negated set") << "P18"
                                 << "P1[!6]" << true;
    QTest::newRow("negated set member") << "P16"
                                        << "P1[!6]" << false;
    QTest::newRow("negated range") << "x"
                                   << "[!a-f]" << true;
    QTest::newRow("negated range member") << "C"
                                          << "[!a-f]" << false;
    QTest::newRow("set with star") << "backup_old"
                                   << "[ab]*old" << true;
    QTest::newRow("empty name, literal mask") << ""
                                              << "a" << false;
    // An empty mask matches only the empty name, as the row before shows with "a".
    QTest::newRow("empty both") << ""
                                << "" << true;
    // "?" and "*" each match a non-ASCII character like any other.
    QTest::newRow("non-ASCII literal") << QString::fromUtf8("Réservé") << QString::fromUtf8("R?serv*") << true;
}

void TestWildcardMask::match()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, expected);
    QCOMPARE(matchesMask(name, mask), expected);
}

void TestWildcardMask::malformed_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("message");

    // The reported position is one past the last character for an unclosed set ("[abc" has four
    // characters and is reported at 5). For "a[]" it is the closing bracket, the third character,
    // where the empty set is refused.
    QTest::newRow("unclosed set") << "[abc"
                                  << "'[abc' is an invalid mask at (5)";
    QTest::newRow("unclosed after star") << "*.[ml"
                                         << "'*.[ml' is an invalid mask at (6)";
    QTest::newRow("unclosed negation") << "x[!"
                                       << "'x[!' is an invalid mask at (4)";
    QTest::newRow("empty set") << "a[]"
                               << "'a[]' is an invalid mask at (3)";
}

void TestWildcardMask::malformed()
{
    QFETCH(QString, mask);
    QFETCH(QString, message);
    // Only the mask varies between rows. A malformed mask must make matchesMask throw a MaskError
    // carrying the expected message.
    try {
        matchesMask(QStringLiteral("abc"), mask);
        // Reached only when matchesMask returns normally, which fails the row.
        QFAIL("no MaskError");
    } catch (const MaskError &error) {
        QCOMPARE(error.message(), message);
    }
}

// The tests run without a Qt application object, since matching needs none.
QTEST_APPLESS_MAIN(TestWildcardMask)
#include "tst_wildcardmask.moc"
