// SPDX-License-Identifier: MIT
#include "TestPrefix.h"

#include "platform/DirectoryListing.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <unistd.h>

using namespace platform;

namespace {

// Checks platform::listingMaskMatches and listDirectory against a TestPrefix, which creates files
// under Windows paths and maps them to host paths with host(). Each listing slot builds a fresh
// prefix, lays out files, and sometimes changes host permissions or adds links. It then lists a
// Windows pattern and compares the names, attributes, sizes or DOS times of the returned
// DirectoryEntry values. namesOf and findEntry reduce the entry list to what a row checks, and
// expectedDosTime builds the packed time the listing must report. Permissions changed for a check
// are restored right after listDirectory, before any comparison can end the slot early.
QStringList namesOf(const QList<DirectoryEntry> &entries)
{
    QStringList names;
    for (const DirectoryEntry &entry : entries)
        names.append(entry.name);
    return names;
}

// Returns a pointer into entries, valid only while that list lives. The name must match exactly,
// case included; otherwise the result is nullptr.
const DirectoryEntry *findEntry(const QList<DirectoryEntry> &entries, const QString &name)
{
    for (const DirectoryEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Packs the DOS format. The date goes in the high 16 bits as (years since 1980) << 9, month << 5
// and day. The time goes in the low 16 bits as hour << 11, minute << 5 and seconds halved.
// Example: 2021-03-04 05:06:08 gives date 41*512 + 3*32 + 4 = 21092 and time 10240 + 192 + 4 =
// 10436.
qint32 expectedDosTime(int year, int month, int day, int hour, int minute, int second)
{
    const quint32 date = quint32((year - 1980) << 9 | month << 5 | day);
    const quint32 time = quint32(hour << 11 | minute << 5 | second / 2);
    return qint32(date << 16 | time);
}

} // namespace

// QtTest slots. Each slot that touches files builds its own TestPrefix for every row it runs.
class TestDirectoryListing : public QObject {
    Q_OBJECT

private slots:
    void maskMatching_data();
    void maskMatching();

    void orderAndMasks_data();
    void orderAndMasks();

    void attributesAndSize_data();
    void attributesAndSize();
    void lastWriteTimeInDosFormat();

    void nothingListed_data();
    void nothingListed();
    void unreadableDirectoryListsNothing();
};

// Matching ignores case, non-ASCII letters included, and only * and ? are wildcards. *.* matches
// names with no dot at all, such as README, and an empty mask matches nothing.
void TestDirectoryListing::maskMatching_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension, other case") << "Foo.MLK"
                                           << "*.mlk" << true;
    QTest::newRow("mask in capitals") << "foo.mlk"
                                      << "*.MLK" << true;
    QTest::newRow("longer extension") << "foo.mlkx"
                                      << "*.mlk" << false;
    QTest::newRow("star-dot-star without dot") << "README"
                                               << "*.*" << true;
    QTest::newRow("star-dot-star on dot-dot") << ".."
                                              << "*.*" << true;
    QTest::newRow("star") << "anything.at.all"
                          << "*" << true;
    QTest::newRow("question mark") << "abc"
                                   << "a?c" << true;
    QTest::newRow("question mark needs one") << "ac"
                                             << "a?c" << false;
    QTest::newRow("star run") << "abbbc"
                              << "a*c" << true;
    QTest::newRow("star then more") << "abcd"
                                    << "a*c" << false;
    // If the * took only "a", ".b.c" would be left against ".c" and fail. The match needs the * to
    // take "a.b", so the matcher must try longer runs.
    QTest::newRow("backtracking") << "a.b.c"
                                  << "*.c" << true;
    QTest::newRow("several stars") << "mixed_star_word"
                                   << "*x*d*" << true;
    QTest::newRow("several stars fail") << "mixed_star_word"
                                        << "*x*q*" << false;
    QTest::newRow("exact other case") << "Makefile"
                                      << "MAKEFILE" << true;
    QTest::newRow("non-ASCII letters") << QString::fromUtf8("Äpfel.txt") << QString::fromUtf8("äPFEL.*") << true;
    QTest::newRow("empty mask") << "x"
                                << "" << false;
    QTest::newRow("dot is not a wildcard") << "fooXmlk"
                                           << "foo.mlk" << false;
}

void TestDirectoryListing::maskMatching()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);

    QCOMPARE(listingMaskMatches(name, mask), matches);
}

void TestDirectoryListing::orderAndMasks_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");

    // Expected lists are in listing order: . and .. come first, then names compared without case,
    // with _under last. Names that differ only in case come out as ABC, Abc, abc.
    const QStringList all{".", "..", "ABC", "Abc", "abc", "alpha.mlk", "Beta.MLK", "Sub", "zeta.txt", "_under"};
    QTest::newRow("star") << "C:\\L\\*" << all;
    QTest::newRow("star-dot-star") << "C:\\L\\*.*" << all;
    QTest::newRow("directory part in other case") << "c:\\l\\*" << all;
    QTest::newRow("extension mask") << "C:\\L\\*.mlk" << QStringList{"alpha.mlk", "Beta.MLK"};
    QTest::newRow("prefix mask") << "C:\\L\\a*" << QStringList{"ABC", "Abc", "abc", "alpha.mlk"};
    QTest::newRow("one name") << "C:\\L\\SUB" << QStringList{"Sub"};
    // .* yields only . and .. here, since no other name starts with a dot.
    QTest::newRow("dots by mask") << "C:\\L\\.*" << QStringList{".", ".."};
    // A relative pattern is resolved against the current directory, C:\L, which orderAndMasks
    // sets.
    QTest::newRow("relative pattern") << "*.txt" << QStringList{"zeta.txt"};
    // Only L and Other sit at the root, and a drive root lists no . or .. entries, even when it is
    // reached through ..\.
    QTest::newRow("drive root has no dots") << "C:\\*" << QStringList{"L", "Other"};
    QTest::newRow("root reached by dot-dot") << "C:\\L\\..\\*" << QStringList{"L", "Other"};
}

void TestDirectoryListing::orderAndMasks()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);

    TestPrefix prefix;
    // Written out of order; "_" sorts after the letters once they are upper-cased.
    for (const char *name : {"zeta.txt", "_under", "abc", "Beta.MLK", "ABC", "alpha.mlk", "Abc"})
        prefix.writeFile(QStringLiteral("C:\\L\\") + QLatin1String(name), "x");
    prefix.makeDir(QStringLiteral("C:\\L\\Sub"));
    prefix.makeDir(QStringLiteral("C:\\Other"));
    // This must come before listDirectory, so that the relative pattern row resolves to C:\L.
    setCurrentDirectory(QStringLiteral("C:\\L"));

    QCOMPARE(namesOf(listDirectory(pattern)), names);
}

void TestDirectoryListing::attributesAndSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("attributes");
    QTest::addColumn<qint64>("size");

    // File rows expect 0x20 and directory rows expect 0x10. A row adds 0x01 where the host grants
    // no write and 0x02 for a dot-named entry. Links report their target's values, and directories
    // report size 0.
    QTest::newRow("file") << "file.bin" << 0x20 << qint64(5);
    QTest::newRow("directory") << "dir" << 0x10 << qint64(0);
    QTest::newRow("read-only file") << "ro.txt" << 0x21 << qint64(3);
    QTest::newRow("read-only directory") << "rodir" << 0x11 << qint64(0);
    QTest::newRow("hidden file") << ".hidden" << 0x22 << qint64(1);
    QTest::newRow("hidden directory") << ".hdir" << 0x12 << qint64(0);
    QTest::newRow("link to directory") << "dirlink" << 0x10 << qint64(0);
    QTest::newRow("link to read-only file") << "rolink" << 0x21 << qint64(3);
    QTest::newRow("dot") << "." << 0x10 << qint64(0);
    QTest::newRow("dot-dot") << ".." << 0x10 << qint64(0);
}

void TestDirectoryListing::attributesAndSize()
{
    QFETCH(QString, name);
    QFETCH(int, attributes);
    QFETCH(qint64, size);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\A\\file.bin"), "12345");
    prefix.makeDir(QStringLiteral("C:\\A\\dir"));
    prefix.writeFile(QStringLiteral("C:\\A\\ro.txt"), "abc");
    prefix.makeDir(QStringLiteral("C:\\A\\rodir"));
    prefix.writeFile(QStringLiteral("C:\\A\\.hidden"), "h");
    prefix.makeDir(QStringLiteral("C:\\A\\.hdir"));
    // No write bit for anyone, so the entry should list as read-only.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(prefix.host(QStringLiteral("C:\\A\\ro.txt")), readOnly));
    // rodir keeps owner execute but has no write bit, which should give it the directory value
    // plus 0x01.
    QVERIFY(QFile::setPermissions(prefix.host(QStringLiteral("C:\\A\\rodir")), readOnly | QFileDevice::ExeOwner));
    // The link targets are relative, so they resolve beside the link inside C:\A.
    QVERIFY(QFile::link(QStringLiteral("dir"), prefix.host(QStringLiteral("C:\\A\\dirlink"))));
    QVERIFY(QFile::link(QStringLiteral("ro.txt"), prefix.host(QStringLiteral("C:\\A\\rolink"))));

    const QList<DirectoryEntry> entries = listDirectory(QStringLiteral("C:\\A\\*"));
    // Write permission on rodir comes back before any check can end the slot early.
    QFile::setPermissions(prefix.host(QStringLiteral("C:\\A\\rodir")),
                          readOnly | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const DirectoryEntry *entry = findEntry(entries, name);
    // On a miss, the failure message lists every name that was returned.
    QVERIFY2(entry, qPrintable(namesOf(entries).join(QLatin1Char(','))));
    QCOMPARE(entry->attributes, attributes);
    QCOMPARE(entry->size, size);
}

void TestDirectoryListing::lastWriteTimeInDosFormat()
{
    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\T\\old.txt"), "x");
    prefix.writeFile(QStringLiteral("C:\\T\\new.txt"), "x");
    const auto setTime = [&](const QString &path, const QDateTime &time) {
        QFile file(prefix.host(path));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime(QStringLiteral("C:\\T\\old.txt"), QDateTime(QDate(1995, 12, 31), QTime(23, 59, 59)));
    setTime(QStringLiteral("C:\\T\\new.txt"), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)));

    const QList<DirectoryEntry> entries = listDirectory(QStringLiteral("C:\\T\\*.txt"));
    // The order is by name, new.txt before old.txt, not by time.
    QCOMPARE(namesOf(entries), (QStringList{"new.txt", "old.txt"}));
    QCOMPARE(entries.at(0).dosTime, expectedDosTime(2021, 3, 4, 5, 6, 8));
    // 59 seconds halve to 29, which reads back as 58. expectedDosTime halves 58 to the same 29.
    QCOMPARE(entries.at(1).dosTime, expectedDosTime(1995, 12, 31, 23, 59, 58));
}

void TestDirectoryListing::nothingListed_data()
{
    QTest::addColumn<QString>("pattern");

    // Each pattern must list nothing. The cases are a missing directory, a file used as a
    // directory, no matching name, a trailing backslash with an empty mask, and a drive letter
    // that has nothing behind it.
    QTest::newRow("missing directory") << "C:\\Missing\\*";
    QTest::newRow("file as directory") << "C:\\D\\f.txt\\*";
    QTest::newRow("no match") << "C:\\D\\*.mlk";
    QTest::newRow("no mask") << "C:\\D\\";
    QTest::newRow("unmapped drive") << "Q:\\*";
}

void TestDirectoryListing::nothingListed()
{
    QFETCH(QString, pattern);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\D\\f.txt"), "x");
    // Shows that the prefix can be listed at all, so the empty result below comes from the pattern
    // alone.
    QVERIFY(!listDirectory(QStringLiteral("C:\\D\\*")).isEmpty());
    QVERIFY(listDirectory(pattern).isEmpty());
}

void TestDirectoryListing::unreadableDirectoryListsNothing()
{
    // The superuser reads a directory whatever its permission bits say, so entries would come
    // back.
    if (::geteuid() == 0)
        QSKIP("permissions do not stop the superuser");
    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\Closed\\f.txt"), "x");
    const QString closed = prefix.host(QStringLiteral("C:\\Closed"));
    // Write and execute remain, but not read, so the names in C:\Closed cannot be read.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const QList<DirectoryEntry> entries = listDirectory(QStringLiteral("C:\\Closed\\*"));
    // Read permission is restored before the check, so a failure does not leave the directory
    // closed.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(entries.isEmpty());
}

// Creates a QCoreApplication without GUI support before running the slots.
QTEST_GUILESS_MAIN(TestDirectoryListing)
#include "tst_directorylisting.moc"
