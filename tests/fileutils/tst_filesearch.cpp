// SPDX-License-Identifier: MIT
#include "fileutils/FileUtils.h"

#include "TestPrefix.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

using namespace fileutils;

namespace {

// Counts how often pending events are let run: it posts itself again on every delivery, and an
// event posted during a run waits for the next one.
class PumpCounter : public QObject {
public:
    // Posting from the constructor leaves one event pending, so the first time pending events are
    // let run already counts.
    PumpCounter() { post(); }
    // Number of deliveries so far, read by pendingMessagesRunOncePerDirectory after each search.
    int runs = 0;

protected:
    // Each delivery counts one run and posts a fresh event, so exactly one event is pending again
    // for the next run.
    void customEvent(QEvent *) override
    {
        ++runs;
        post();
    }

private:
    // QCoreApplication takes ownership of the posted event and deletes it after delivery.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

} // namespace

// Drives ResolvePath, FindFiles, FindFilesInDir, FindFilesByMasks and TFileList against drive
// paths inside a fresh TestPrefix built for each test.
class TestFileSearch : public QObject {
    Q_OBJECT

private slots:
    // Records the current directory before any test moves it, then builds a new prefix; the test
    // stops at once if the prefix is not valid.
    void init();
    // Puts back the directory that init recorded, since many tests change it with
    // platform::setCurrentDirectory, and only then destroys the prefix.
    void cleanup();

    void resolvePath_data();
    void resolvePath();
    void resolveEmptyPathGivesCurrentDirectory();
    void resolveRelativePath();

    void findFilesInCurrentDirectory();
    void dotEntriesNeverDelivered_data();
    void dotEntriesNeverDelivered();
    void attributeRuleFiltersEntries();
    void storedRecordsHoldNormalisedAttributes();
    void pathMaskDirectoryPart();
    void unresolvableBaseGivesNothing();
    void masksCutToFileNamePart();
    void entryMatchingTwoMasksDeliveredTwice();
    void recursionNameModes_data();
    void recursionNameModes();
    void maxFiles_data();
    void maxFiles();
    void stripExtension();
    void exclusions_data();
    void exclusions();
    void malformedExclusionMaskFails();
    void linkToAncestorVisitedOnce();
    void folderReachedTwiceSearchedTwice_data();
    void folderReachedTwiceSearchedTwice();
    void pendingMessagesRunOncePerDirectory();
    void tooManyRecordsIsRangeError();

private:
    void makeSearchTree() const;
    // Held in an optional so that init can build it and cleanup can destroy it around every test.
    std::optional<TestPrefix> m_prefix;
    // Current directory as it was when init ran.
    QString m_startDir;
};

void TestFileSearch::init()
{
    m_startDir = QDir::currentPath();
    m_prefix.emplace();
    QVERIFY(m_prefix->isValid());
}

void TestFileSearch::cleanup()
{
    QDir::setCurrent(m_startDir);
    m_prefix.reset();
}

// C:\S holds .hidden.mlk, a.mlk, b.txt, c.MLK, the directory dir.mlk, and the directories Sub
// (d.mlk, e.txt) and Sub.d (name).
void TestFileSearch::makeSearchTree() const
{
    m_prefix->writeFile(QStringLiteral("C:\\S\\.hidden.mlk"), "h");
    m_prefix->writeFile(QStringLiteral("C:\\S\\a.mlk"), "aaaa");
    m_prefix->writeFile(QStringLiteral("C:\\S\\b.txt"), "b");
    m_prefix->writeFile(QStringLiteral("C:\\S\\c.MLK"), "c");
    m_prefix->makeDir(QStringLiteral("C:\\S\\dir.mlk"));
    m_prefix->writeFile(QStringLiteral("C:\\S\\Sub\\d.mlk"), "d");
    m_prefix->writeFile(QStringLiteral("C:\\S\\Sub\\e.txt"), "e");
    m_prefix->writeFile(QStringLiteral("C:\\S\\Sub.d\\name"), "n");
}

void TestFileSearch::resolvePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withDelimiter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("existing, spaces around") << "  C:\\Windows \t" << false << "C:\\Windows";
    QTest::newRow("existing, delimiter added") << "C:\\Windows" << true << "C:\\Windows\\";
    QTest::newRow("existing, delimiter removed") << "C:\\Windows\\" << false << "C:\\Windows";
    // A root given without a delimiter comes back as the bare drive "C:", not "C:\".
    QTest::newRow("root without delimiter") << "C:\\" << false << "C:";
    QTest::newRow("root with delimiter") << "C:\\" << true << "C:\\";
    // Version.txt is listed before Verz and also matches "Ver*", but only a directory is taken, so
    // resolution moves on to Verz.
    QTest::newRow("file passed over for a directory") << "C:\\Data\\Ver*" << true << "C:\\Data\\Verz\\";
    QTest::newRow("question mark") << "C:\\Data\\?ub\\Deep" << false << "C:\\Data\\Sub\\Deep";
    // A star component takes the first directory that leads on, and existing later components are
    // kept as written.
    QTest::newRow("star then existing component") << "C:\\Data\\*\\Deep" << true << "C:\\Data\\Sub\\Deep\\";
    QTest::newRow("existing components keep their case") << "C:\\data\\sub" << false << "C:\\data\\sub";
    // A wildcard component takes the name's stored case (Sub), while components given literally
    // keep the case they were given in.
    QTest::newRow("wildcard takes the stored case") << "C:\\data\\s*\\deep" << false << "C:\\data\\Sub\\deep";
    // ".." is applied before wildcards are matched, so "Sub\.." collapses to C:\Data before "V*z"
    // is looked up.
    QTest::newRow("dot dot resolved first") << "C:\\Data\\Sub\\..\\V*z" << false << "C:\\Data\\Verz";
    QTest::newRow("forward slashes") << "C:/Data/S*" << false << "C:\\Data\\Sub";
    QTest::newRow("no match") << "C:\\Data\\Nothing*" << true << "";
    // The star takes Sub first, Sub holds no Verz, and the resolver does not go back to try Verz
    // under another directory, so the result is empty.
    QTest::newRow("first match only, no going back") << "C:\\Data\\*\\Verz" << true << "";
    QTest::newRow("existing file") << "C:\\Data\\Version.txt" << false << "";
    QTest::newRow("wildcard matching only a file") << "C:\\Data\\Version.t?t" << true << "";
    QTest::newRow("missing directory") << "C:\\Missing\\Sub" << false << "";
    // Trailing periods are dropped from every component, not just the last one, so "Data." and
    // "Verz." both resolve.
    QTest::newRow("final periods trimmed") << "C:\\Data.\\Verz." << false << "C:\\Data\\Verz";
    QTest::newRow("final period and blank trimmed") << "C:\\Data\\Sub.\\Deep. ." << true << "C:\\Data\\Sub\\Deep\\";
    QTest::newRow("periods trimmed around a wildcard") << "C:\\Data.\\V*z." << false << "C:\\Data\\Verz";
}

// C:\Data lists Sub, Verz and Version.txt (a file, listed before Verz); C:\Data\Sub\Deep exists.
void TestFileSearch::resolvePath()
{
    QFETCH(QString, path);
    QFETCH(bool, withDelimiter);
    QFETCH(QString, expected);
    m_prefix->makeDir(QStringLiteral("C:\\Windows"));
    m_prefix->makeDir(QStringLiteral("C:\\Data\\Sub\\Deep"));
    m_prefix->makeDir(QStringLiteral("C:\\Data\\Verz"));
    m_prefix->writeFile(QStringLiteral("C:\\Data\\Version.txt"), "v");
    // The tree is made after the row's data is fetched, so every row resolves against the same
    // layout described above.
    QCOMPARE(ResolvePath(path, withDelimiter), expected);
}

void TestFileSearch::resolveEmptyPathGivesCurrentDirectory()
{
    m_prefix->makeDir(QStringLiteral("C:\\Data"));
    platform::setCurrentDirectory(QStringLiteral("C:\\Data"));
    // An empty path and a blank-only path both resolve to the current directory, with the
    // delimiter added only when asked for.
    QCOMPARE(ResolvePath(QString(), false), QStringLiteral("C:\\Data"));
    QCOMPARE(ResolvePath(QStringLiteral("   "), true), QStringLiteral("C:\\Data\\"));
}

void TestFileSearch::resolveRelativePath()
{
    m_prefix->makeDir(QStringLiteral("C:\\Data\\Sub"));
    platform::setCurrentDirectory(QStringLiteral("C:\\Data"));
    QCOMPARE(ResolvePath(QStringLiteral("Sub"), true), QStringLiteral("C:\\Data\\Sub\\"));
    QCOMPARE(ResolvePath(QStringLiteral("S?b"), false), QStringLiteral("C:\\Data\\Sub"));
    // ".." from C:\Data climbs to the root, which without a delimiter is the bare drive.
    QCOMPARE(ResolvePath(QStringLiteral(".."), false), QStringLiteral("C:"));
}

// The program's own call: every "*.mlk" entry of the current directory, directories and hidden
// entries included, bare, in listing order; nothing from below.
void TestFileSearch::findFilesInCurrentDirectory()
{
    makeSearchTree();
    platform::setCurrentDirectory(QStringLiteral("C:\\S"));
    // The list is seeded with "stale" so the comparison proves FindFiles clears it before filling
    // it.
    QStringList names{"stale"};
    // Recursion is off and name mode 0 gives bare names; c.MLK matching "*.mlk" shows mask
    // matching ignores letter case.
    FindFiles(QStringLiteral("*.mlk"), EveryAttribute, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(names, (QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk"}));
}

void TestFileSearch::dotEntriesNeverDelivered_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("attributes");
    QTest::addColumn<QStringList>("expected");
    // Only ".hidden.mlk" matches ".*" among the shown entries, so "." and ".." must never be
    // delivered.
    QTest::newRow("dot star, every attribute") << ".*" << EveryAttribute << QStringList{".hidden.mlk"};
    // Attribute 0x10 keeps directories, and the search one level down shows Sub's children are
    // plain files that do not appear.
    QTest::newRow("star, directories") << "*" << 0x10 << QStringList{"dir.mlk", "Sub", "Sub.d"};
    QTest::newRow("star dot star, directories") << "*.*" << 0x10 << QStringList{"dir.mlk", "Sub", "Sub.d"};
}

void TestFileSearch::dotEntriesNeverDelivered()
{
    QFETCH(QString, mask);
    QFETCH(int, attributes);
    QFETCH(QStringList, expected);
    makeSearchTree();
    QStringList names;
    // This call in Sub only checks the dot entries; its results are then replaced by the next
    // call.
    FindFilesInDir(QStringLiteral("C:\\S\\Sub"), mask, attributes, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QVERIFY(!names.contains(QStringLiteral(".")));
    QVERIFY(!names.contains(QStringLiteral("..")));
    // Recursive call with name mode 1; the comparison shows the list holds only this call's
    // results, not the earlier ones.
    FindFilesInDir(QStringLiteral("C:\\S"), mask, attributes, InclusiveAttrMode, false, names, true, 1, AnyCount);
    QCOMPARE(names, expected);
}

void TestFileSearch::attributeRuleFiltersEntries()
{
    makeSearchTree();
    QStringList names;
    // Plain files, archived or not; the hidden file and the directories stay out.
    FindFiles(QStringLiteral("C:\\S\\*"), 0, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(names, (QStringList{"a.mlk", "b.txt", "c.MLK"}));
    // The exact rule wants the archive bit as well.
    FindFiles(QStringLiteral("C:\\S\\*"), 0, 0, false, names, false, 0, AnyCount);
    QCOMPARE(names, QStringList());
    // Asking for 0x20 under the exact rule accepts the same archived plain files.
    FindFiles(QStringLiteral("C:\\S\\*"), 0x20, 0, false, names, false, 0, AnyCount);
    QCOMPARE(names, (QStringList{"a.mlk", "b.txt", "c.MLK"}));
    // Asking for 0x22 under the inclusive rule demands the hidden bit, so only the hidden file
    // remains.
    FindFiles(QStringLiteral("C:\\S\\*"), 0x22, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(names, (QStringList{".hidden.mlk"}));
}

void TestFileSearch::storedRecordsHoldNormalisedAttributes()
{
    makeSearchTree();
    TFileList list;
    QStringList masks{"a.mlk", "dir.mlk"};
    // Name mode 2 stores full paths, as the record names below show.
    list.SearchFiles(QStringLiteral("C:\\S"), masks, nullptr, EveryAttribute, InclusiveAttrMode, false, 2, AnyCount);
    QCOMPARE(list.Count(), 2);

    FileSearchRecord record;
    // Records are numbered from 1, so index 1 is the first match, a.mlk.
    list.GetRecord(1, record);
    QCOMPARE(record.Name, QStringLiteral("C:\\S\\a.mlk"));
    QCOMPARE(record.Size, qint64(4));
    // The stored attribute is the normalised value 0xE0 that AttrMatches gives an archived file
    // under the inclusive rule, not the raw 0x20.
    QCOMPARE(record.Attr, 0xE0);
    QVERIFY(record.Time != 0);
    list.GetRecord(2, record);
    QCOMPARE(record.Name, QStringLiteral("C:\\S\\dir.mlk"));
    // A plain directory is stored as 0x90, matching the inclusive column for entry D in
    // attrMatches_data.
    QCOMPARE(record.Attr, 0x90);

    // Index 0, one past the last record and a negative index all leave the record fully cleared
    // rather than holding stale values.
    for (qint32 outside : {0, 3, -1}) {
        list.GetRecord(outside, record);
        QCOMPARE(record.Name, QString());
        QCOMPARE(record.Time, 0);
        QCOMPARE(record.Size, qint64(0));
        QCOMPARE(record.Attr, 0);
    }

    // A second search replaces the records; under the exact rule a.mlk is stored as 0x60 and, with
    // name mode 0, by bare name.
    list.SearchFiles(QStringLiteral("C:\\S"), masks, nullptr, EveryAttribute, 0, false, 0, AnyCount);
    QCOMPARE(list.Count(), 2);
    list.GetRecord(1, record);
    QCOMPARE(record.Name, QStringLiteral("a.mlk"));
    QCOMPARE(record.Attr, 0x60);
    // ClearRecords empties the list, leaving Count at zero.
    list.ClearRecords();
    QCOMPARE(list.Count(), 0);
}

void TestFileSearch::pathMaskDirectoryPart()
{
    makeSearchTree();
    m_prefix->makeDir(QStringLiteral("C:\\Elsewhere"));
    platform::setCurrentDirectory(QStringLiteral("C:\\Elsewhere"));
    QStringList names;
    // The mask's own directory part is searched even though the current directory is elsewhere.
    FindFiles(QStringLiteral("C:\\S\\Sub\\*.mlk"), EveryAttribute, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(names, QStringList{"d.mlk"});
    // A given base directory wins over the mask's own directory part.
    FindFilesInDir(QStringLiteral("C:\\S\\Sub"), QStringLiteral("C:\\S\\*.txt"), EveryAttribute, InclusiveAttrMode,
                   false, names, false, 0, AnyCount);
    QCOMPARE(names, QStringList{"e.txt"});
    // A wildcard base directory resolves to its first matching directory.
    FindFilesInDir(QStringLiteral("C:\\S\\Su?"), QStringLiteral("*"), EveryAttribute, InclusiveAttrMode, false, names,
                   false, 2, AnyCount);
    QCOMPARE(names, (QStringList{"C:\\S\\Sub\\d.mlk", "C:\\S\\Sub\\e.txt"}));
    // A relative directory part is taken against the current directory.
    platform::setCurrentDirectory(QStringLiteral("C:\\S"));
    // "Sub\*.txt" is taken relative to C:\S, the current directory set just above.
    FindFiles(QStringLiteral("Sub\\*.txt"), EveryAttribute, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(names, QStringList{"e.txt"});
}

void TestFileSearch::unresolvableBaseGivesNothing()
{
    makeSearchTree();
    // A missing directory, a file and a wildcard matching nothing all fail to resolve as a base.
    for (const QString &base :
         {QStringLiteral("C:\\Missing"), QStringLiteral("C:\\S\\b.txt"), QStringLiteral("C:\\S\\Q*")}) {
        QStringList names{"stale"};
        QStringList masks{"C:\\S\\*"};
        // Recursion is on here, yet nothing is delivered; the stale entry is still cleared.
        FindFilesByMasks(base, masks, nullptr, EveryAttribute, InclusiveAttrMode, false, names, true, 0, AnyCount);
        QCOMPARE(names, QStringList());
        // The masks are not cut to their file-name part when the base fails to resolve, unlike in
        // masksCutToFileNamePart.
        QCOMPARE(masks, QStringList{"C:\\S\\*"});
    }
    QStringList names{"stale"};
    QStringList noMasks;
    // An empty mask list still clears the stale names.
    FindFilesByMasks(QStringLiteral("C:\\S"), noMasks, nullptr, EveryAttribute, InclusiveAttrMode, false, names, true,
                     0, AnyCount);
    QCOMPARE(names, QStringList());
}

void TestFileSearch::masksCutToFileNamePart()
{
    makeSearchTree();
    // A foreign drive path, a relative subpath, a drive-relative "D:c.mlk" and a mask matching
    // nothing.
    QStringList masks{"X:\\elsewhere\\*.txt", "Sub\\a.*", "D:c.mlk", "*.none"};
    QStringList names;
    FindFilesByMasks(QStringLiteral("C:\\S"), masks, nullptr, EveryAttribute, InclusiveAttrMode, false, names, false, 0,
                     AnyCount);
    // The mask list is rewritten in place with each mask reduced to its file-name part.
    QCOMPARE(masks, (QStringList{"*.txt", "a.*", "c.mlk", "*.none"}));
    // Matches come grouped by mask in mask order, each mask searched in the base directory;
    // "*.none" adds nothing.
    QCOMPARE(names, (QStringList{"b.txt", "a.mlk", "c.MLK"}));
}

void TestFileSearch::entryMatchingTwoMasksDeliveredTwice()
{
    makeSearchTree();
    QStringList masks{"*.mlk", "*.*"};
    QStringList names;
    FindFilesByMasks(QStringLiteral("C:\\S\\Sub"), masks, nullptr, EveryAttribute, InclusiveAttrMode, false, names,
                     false, 0, AnyCount);
    // d.mlk matches both masks and is delivered once per mask, so the results are not
    // deduplicated.
    QCOMPARE(names, (QStringList{"d.mlk", "d.mlk", "e.txt"}));
}

void TestFileSearch::recursionNameModes_data()
{
    QTest::addColumn<int>("nameMode");
    QTest::addColumn<QStringList>("expected");
    // Entries of the base directory come first; d.mlk from Sub follows them, bare because name
    // mode is 0.
    QTest::newRow("bare") << 0 << QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk", "d.mlk"};
    QTest::newRow("relative") << 1 << QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk", "Sub\\d.mlk"};
    // Name mode 9 behaves like mode 1, giving paths relative to the base directory.
    QTest::newRow("other values relative")
            << 9 << QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk", "Sub\\d.mlk"};
    QTest::newRow("full path") << 2
                               << QStringList{"C:\\S\\.hidden.mlk", "C:\\S\\a.mlk", "C:\\S\\c.MLK", "C:\\S\\dir.mlk",
                                              "C:\\S\\Sub\\d.mlk"};
}

void TestFileSearch::recursionNameModes()
{
    QFETCH(int, nameMode);
    QFETCH(QStringList, expected);
    makeSearchTree();
    QStringList names;
    FindFiles(QStringLiteral("C:\\S\\*.mlk"), EveryAttribute, InclusiveAttrMode, false, names, true,
              static_cast<quint8>(nameMode), AnyCount);
    QCOMPARE(names, expected);
}

void TestFileSearch::maxFiles_data()
{
    QTest::addColumn<int>("maxFiles");
    QTest::addColumn<QStringList>("expected");
    // A limit of zero or below delivers nothing and still clears the stale entry.
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("negative") << -5 << QStringList();
    QTest::newRow("one") << 1 << QStringList{".hidden.mlk"};
    // The limit counts across recursion: four fills the base directory and stops before Sub.
    QTest::newRow("base directory only") << 4 << QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk"};
    // A limit of five takes exactly one entry from below.
    QTest::newRow("one from below") << 5 << QStringList{".hidden.mlk", "a.mlk", "c.MLK", "dir.mlk", "Sub\\d.mlk"};
}

void TestFileSearch::maxFiles()
{
    QFETCH(int, maxFiles);
    QFETCH(QStringList, expected);
    makeSearchTree();
    QStringList names{"stale"};
    FindFiles(QStringLiteral("C:\\S\\*.mlk"), EveryAttribute, InclusiveAttrMode, false, names, true, 1, maxFiles);
    QCOMPARE(names, expected);
}

void TestFileSearch::stripExtension()
{
    // ".only" has nothing before its period, and Sub.d is a directory created by writing name
    // inside it.
    m_prefix->writeFile(QStringLiteral("C:\\X\\.only"), "");
    m_prefix->writeFile(QStringLiteral("C:\\X\\a.b.txt"), "");
    m_prefix->writeFile(QStringLiteral("C:\\X\\noext"), "");
    m_prefix->writeFile(QStringLiteral("C:\\X\\Sub.d\\name"), "");
    QStringList names;
    // With stripping on, ".only" becomes an empty name, only the last extension leaves "a.b.txt",
    // and Sub.d becomes Sub while the path to its child keeps "Sub.d".
    FindFiles(QStringLiteral("C:\\X\\*"), EveryAttribute, InclusiveAttrMode, true, names, true, 1, AnyCount);
    QCOMPARE(names, (QStringList{"", "a.b", "noext", "Sub", "Sub.d\\name"}));
    FindFiles(QStringLiteral("C:\\X\\*"), EveryAttribute, InclusiveAttrMode, false, names, true, 1, AnyCount);
    QCOMPARE(names, (QStringList{".only", "a.b.txt", "noext", "Sub.d", "Sub.d\\name"}));
}

void TestFileSearch::exclusions_data()
{
    QTest::addColumn<QStringList>("excludeMasks");
    QTest::addColumn<int>("nameMode");
    QTest::addColumn<QStringList>("expected");
    // Without exclusions every entry of C:\S comes first, then the contents of Sub, then of Sub.d,
    // as relative names.
    QTest::newRow("no masks") << QStringList() << 1
                              << QStringList{".hidden.mlk", "a.mlk", "b.txt",      "c.MLK",      "dir.mlk",
                                             "Sub",         "Sub.d", "Sub\\d.mlk", "Sub\\e.txt", "Sub.d\\name"};
    // Names are tested as delivered, letter case ignored; "SUB" leaves out the entry, not the search below.
    QTest::newRow("relative names") << QStringList{"*.txt", "SUB", "dir.*"} << 1
                                    << QStringList{".hidden.mlk", "a.mlk",      "c.MLK",
                                                   "Sub.d",       "Sub\\d.mlk", "Sub.d\\name"};
    // The base directory's full path stops the search below it, yet its own matches are delivered.
    QTest::newRow("directory by full path")
            << QStringList{"*\\s"} << 1
            << QStringList{".hidden.mlk", "a.mlk", "b.txt", "c.MLK", "dir.mlk", "Sub", "Sub.d"};
    // In bare mode the masks are matched against bare names: "[a-b]*" drops a.mlk and b.txt, "c.*"
    // drops c.MLK and "?ame" drops Sub.d's child.
    QTest::newRow("bare names") << QStringList{"[a-b]*", "c.*", "?ame"} << 0
                                << QStringList{".hidden.mlk", "dir.mlk", "Sub", "Sub.d", "d.mlk", "e.txt"};
    // In full mode the delivered names are full paths, so "C:\S\S*" drops Sub and Sub.d, and,
    // matching their full paths, also stops the search below them.
    QTest::newRow("full names") << QStringList{"C:\\S\\S*"} << 2
                                << QStringList{"C:\\S\\.hidden.mlk", "C:\\S\\a.mlk", "C:\\S\\b.txt", "C:\\S\\c.MLK",
                                               "C:\\S\\dir.mlk"};
}

void TestFileSearch::exclusions()
{
    QFETCH(QStringList, excludeMasks);
    QFETCH(int, nameMode);
    QFETCH(QStringList, expected);
    makeSearchTree();
    QStringList masks{"*"};
    QStringList names;
    // The exclusions are passed by pointer; the other tests pass nullptr for none.
    FindFilesByMasks(QStringLiteral("C:\\S"), masks, &excludeMasks, EveryAttribute, InclusiveAttrMode, false, names,
                     true, static_cast<quint8>(nameMode), AnyCount);
    QCOMPARE(names, expected);
}

void TestFileSearch::malformedExclusionMaskFails()
{
    makeSearchTree();
    // "[abc" has no closing bracket and is expected to make the search throw MaskError.
    const QStringList excludeMasks{"*.none", "[abc"};
    QStringList masks{"*"};
    QStringList names{"stale"};
    bool raised = false;
    try {
        FindFilesByMasks(QStringLiteral("C:\\S"), masks, &excludeMasks, EveryAttribute, InclusiveAttrMode, false, names,
                         false, 0, AnyCount);
    } catch (const platform::MaskError &) {
        raised = true;
    }
    QVERIFY(raised);
    // The list is found emptied after the throw, so stale names never survive a failed search.
    QCOMPARE(names, QStringList());
}

void TestFileSearch::linkToAncestorVisitedOnce()
{
    // Folder links cannot be made everywhere, so the test is skipped where TestPrefix reports it
    // cannot make them.
    if (!TestPrefix::makesFolderLinks())
        QSKIP("this system makes no folder links (Wine makes none; Windows only with Developer Mode)");
    m_prefix->writeFile(QStringLiteral("C:\\L\\a.txt"), "");
    m_prefix->writeFile(QStringLiteral("C:\\L\\Sub\\b.txt"), "");
    // "up" points at C:\L through an absolute host path.
    QVERIFY(TestPrefix::linkFolder(m_prefix->host(QStringLiteral("C:\\L")),
                                   m_prefix->host(QStringLiteral("C:\\L\\Sub\\up"))));
    // "parent" points at ".." relative to its own place, which also reaches C:\L.
    QVERIFY(TestPrefix::linkFolder(QStringLiteral(".."), m_prefix->host(QStringLiteral("C:\\L\\Sub\\parent"))));
    QStringList names;
    // Recursive search with relative names; each link lists as an entry while the search does not
    // enter C:\L through either link.
    FindFiles(QStringLiteral("C:\\L\\*"), EveryAttribute, InclusiveAttrMode, false, names, true, 1, AnyCount);
    // The links are entries like any other; only the search does not go through them again.
    QCOMPARE(names, (QStringList{"a.txt", "Sub", "Sub\\b.txt", "Sub\\parent", "Sub\\up"}));
}

void TestFileSearch::folderReachedTwiceSearchedTwice_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QStringList>("expected");

    // Aaa leads to Real and is listed first, so Real's content appears under both names, Aaa's
    // first.
    QTest::newRow("link listed before its target")
            << QStringList{"C:\\L\\Aaa"} << QStringList{"C:\\L\\Real"}
            << QStringList{"Aaa\\r.mlk", "Aaa\\Deep\\d.mlk", "Real\\r.mlk", "Real\\Deep\\d.mlk"};
    // Zzz leads to Real\Deep, so its d.mlk shows up a second time under Zzz.
    QTest::newRow("link listed after its target") << QStringList{"C:\\L\\Zzz"} << QStringList{"C:\\L\\Real\\Deep"}
                                                  << QStringList{"Real\\r.mlk", "Real\\Deep\\d.mlk", "Zzz\\d.mlk"};
    // Two links to the same folder each deliver that folder's content under their own names.
    QTest::newRow("two links to one folder")
            << QStringList{"C:\\L\\A1", "C:\\L\\A2"} << QStringList{"C:\\L\\Real\\Deep", "C:\\L\\Real\\Deep"}
            << QStringList{"A1\\d.mlk", "A2\\d.mlk", "Real\\r.mlk", "Real\\Deep\\d.mlk"};
    // Up leads back to Real, which is on the path under either name: the search stops there both times.
    QTest::newRow("loop inside a folder reached twice")
            << QStringList{"C:\\L\\Aaa", "C:\\L\\Real\\Deep\\Up"} << QStringList{"C:\\L\\Real", "C:\\L\\Real"}
            << QStringList{"Aaa\\r.mlk", "Aaa\\Deep\\d.mlk", "Real\\r.mlk", "Real\\Deep\\d.mlk"};
}

// A folder reached by two paths is searched under both; only a way back to the path stops the search.
void TestFileSearch::folderReachedTwiceSearchedTwice()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, targets);
    QFETCH(QStringList, expected);
    if (!TestPrefix::makesFolderLinks())
        QSKIP("this system makes no folder links (Wine makes none; Windows only with Developer Mode)");
    m_prefix->writeFile(QStringLiteral("C:\\L\\Real\\r.mlk"), "");
    m_prefix->writeFile(QStringLiteral("C:\\L\\Real\\Deep\\d.mlk"), "");
    // Each link in the row is made to point at the target with the same index.
    for (qsizetype i = 0; i < links.size(); ++i)
        QVERIFY(TestPrefix::linkFolder(m_prefix->host(targets.at(i)), m_prefix->host(links.at(i))));
    QStringList names;
    FindFiles(QStringLiteral("C:\\L\\*.mlk"), EveryAttribute, InclusiveAttrMode, false, names, true, 1, AnyCount);
    QCOMPARE(names, expected);
}

void TestFileSearch::pendingMessagesRunOncePerDirectory()
{
    makeSearchTree();
    // The counter must exist before the search so its pending event is there when the search lets
    // events run.
    PumpCounter counter;
    QStringList names;
    // C:\S, dir.mlk, Sub and Sub.d.
    FindFiles(QStringLiteral("C:\\S\\*.none"), EveryAttribute, InclusiveAttrMode, false, names, true, 0, AnyCount);
    QCOMPARE(counter.runs, 4);
    // A non-recursive search visits only C:\S, so the count rises by one.
    FindFiles(QStringLiteral("C:\\S\\*"), EveryAttribute, InclusiveAttrMode, false, names, false, 0, AnyCount);
    QCOMPARE(counter.runs, 5);
}

// One mask listed 22 times over 3000 files gives 66000 records; the names are delivered only up to
// 65535 records.
void TestFileSearch::tooManyRecordsIsRangeError()
{
    // Host path of C:\Many, so the files can be created directly with QFile.
    const QString dir = m_prefix->host(QStringLiteral("C:\\Many"));
    QVERIFY(QDir().mkpath(dir));
    for (int i = 0; i < 3000; ++i) {
        // Names are zero-padded to four digits, f0000 to f2999.
        QFile file(dir + QStringLiteral("/f%1").arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Twenty-two copies of "*" over 3000 files would give 66000 records.
    QStringList masks(22, QStringLiteral("*"));
    QStringList names;
    // The limit is 65535, so delivery stops at exactly that many names.
    FindFilesByMasks(QStringLiteral("C:\\Many"), masks, nullptr, EveryAttribute, InclusiveAttrMode, false, names, false,
                     0, 65535);
    QCOMPARE(names.size(), 65535);
    // Index 3000 begins the second mask's group, which starts again with f0000.
    QCOMPARE(names.at(3000), QStringLiteral("f0000"));

    bool raised = false;
    try {
        // A limit of 65536 lets the record count go past 65535, and the search is expected to
        // throw RangeError.
        FindFilesByMasks(QStringLiteral("C:\\Many"), masks, nullptr, EveryAttribute, InclusiveAttrMode, false, names,
                         false, 0, 65536);
    } catch (const platform::RangeError &error) {
        raised = true;
        QCOMPARE(error.message(), QStringLiteral("Range check error"));
    }
    QVERIFY(raised);
    // After the range error the list is found empty.
    QCOMPARE(names, QStringList());
}

// The guiless main gives the QCoreApplication that PumpCounter posts its events to.
QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
