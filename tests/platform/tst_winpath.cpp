// SPDX-License-Identifier: MIT
#include "ConformanceTable.h"
#include "TestPrefix.h"

#include "platform/Errors.h"
#include "platform/HostName.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {

QString canonical(const QString &hostPath)
{
    // Resolves links and "." or ".." segments, so the result can be compared with
    // QDir::currentPath(). QFileInfo gives an empty string when the path does not exist.
    return QFileInfo(hostPath).canonicalFilePath();
}

void makeDriveLink(const TestPrefix &prefix, const QString &drive, const QString &target)
{
    // Adds a drive entry to the prefix's dosdevices folder as a symbolic link to target. A QVERIFY
    // failure here returns only from this helper, after the test is marked failed.
    QVERIFY(QFile::link(target, prefix.prefixPath() + QStringLiteral("/dosdevices/") + drive));
}

void removeDriveLink(const TestPrefix &prefix, const QString &drive)
{
    // Fails the test when the drive entry is not there to delete.
    QVERIFY(QFile::remove(prefix.prefixPath() + QStringLiteral("/dosdevices/") + drive));
}

// The I/O error's message, or "" when the call succeeds.
QString errorOfSetCurrentDirectory(const QString &path)
{
    // Only InOutError is caught; any other exception leaves the helper and reaches the test.
    try {
        setCurrentDirectory(path);
    } catch (const InOutError &error) {
        return error.message();
    }
    return {};
}

} // namespace

// Tests of the Windows path layer: expanding and splitting paths, mapping drive paths to host
// paths through a Wine prefix's dosdevices links and back, the current directory, byte-preserving
// host names, existence checks, the reported program file and the Windows version.
class TestWinPath : public QObject {
    Q_OBJECT

private slots:
    void initialCurrentDirectoryFollowsHost();

    void expandFileName_data();
    void expandFileName();
    void expandFileNameAsWindows_data();
    void expandFileNameAsWindows();
    void expandFileNameFromAFolder_data();
    void expandFileNameFromAFolder();

    void pathParts_data();
    void pathParts();
    void trailingDelimiter_data();
    void trailingDelimiter();

    void hostPathThroughDriveLinks_data();
    void hostPathThroughDriveLinks();
    void hostPathFallsBackWithoutLinks_data();
    void hostPathFallsBackWithoutLinks();
    void defaultPrefixIsWineInHome();
    void relativePrefixIsRefused_data();
    void relativePrefixIsRefused();
    void componentsFoundIgnoringCase_data();
    void componentsFoundIgnoringCase();
    void namesInCurrentDirectory_data();
    void namesInCurrentDirectory();
    void currentDirectoryNamesFollowAnotherPrefix();

    void windowsPathTakesDeepestRoot_data();
    void windowsPathTakesDeepestRoot();

    void setCurrentDirectory_data();
    void setCurrentDirectory();
    void failedSetRaisesInOutError_data();
    void failedSetRaisesInOutError();
    void inaccessibleDirectoryIsAccessDenied();
    void hostDirectoryEnteredExactly_data();
    void hostDirectoryEnteredExactly();
    void hostNamesKeepTheirBytes_data();
    void hostNamesKeepTheirBytes();

    void existence_data();
    void existence();

    void programFilePathIsMapped();
    void programFileIsPathStartedBy_data();
    void programFileIsPathStartedBy();
    void windowsVersionCanBeSet();
};

// The current directory is the host process's until the program sets one; a program just started
// shows it, whatever the other tests have made current in this one.
void TestWinPath::initialCurrentDirectoryFollowsHost()
{
    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Start Dir"));
    // The probe runs as a separate process whose working directory is the host folder of C:\Start
    // Dir. It must print that folder in Windows form.
    QProcess probe;
    probe.setWorkingDirectory(prefix.host(QStringLiteral("C:\\Start Dir")));
    probe.start(QStringLiteral(PROGRAM_FILE_PROBE), {QStringLiteral("--current-directory")});
    QVERIFY(probe.waitForFinished());
    QCOMPARE(probe.exitCode(), 0);
    // The output is decoded with the local 8-bit codec and trimmed of its line ending before the
    // comparison.
    QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(), QStringLiteral("C:\\Start Dir"));
}

void TestWinPath::expandFileName_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // All rows but two use this current directory. Its drive, C:, is the one that "\foo" and
    // "C:foo" resolve against.
    const QString cur = QStringLiteral("C:\\Work\\Sub");
    QTest::newRow("absolute") << cur << "C:\\a\\b"
                              << "C:\\a\\b";
    QTest::newRow("slashes") << cur << "C:/a/b"
                             << "C:\\a\\b";
    QTest::newRow("repeated delimiters") << cur << "C:\\a\\\\\\b"
                                         << "C:\\a\\b";
    QTest::newRow("dot") << cur << "C:\\a\\.\\b"
                         << "C:\\a\\b";
    QTest::newRow("dot-dot") << cur << "C:\\a\\b\\..\\c"
                             << "C:\\a\\c";
    // ".." at a drive root is dropped instead of raising an error.
    QTest::newRow("dot-dot above root") << cur << "C:\\..\\..\\a"
                                        << "C:\\a";
    QTest::newRow("root") << cur << "C:\\"
                          << "C:\\";
    // A trailing delimiter survives expansion, but a final "." or ".." leaves none, so "C:\a\."
    // becomes "C:\a".
    QTest::newRow("trailing delimiter kept") << cur << "C:\\a\\"
                                             << "C:\\a\\";
    QTest::newRow("final dot") << cur << "C:\\a\\."
                               << "C:\\a";
    QTest::newRow("final dot-dot") << cur << "C:\\a\\b\\.."
                                   << "C:\\a";
    QTest::newRow("dot-dot to root") << cur << "C:\\a\\..\\"
                                     << "C:\\";
    QTest::newRow("rooted takes current drive") << cur << "\\foo"
                                                << "C:\\foo";
    // A leading "//" is read as a rooted path on the current drive, not as a share.
    // expandFileNameAsWindows marks the share rows of the Windows table as expected failures for
    // this reason.
    QTest::newRow("double slash is not a share") << cur << "//a//b"
                                                 << "C:\\a\\b";
    QTest::newRow("relative") << cur << "foo\\bar"
                              << "C:\\Work\\Sub\\foo\\bar";
    QTest::newRow("relative dot-dot") << cur << "..\\x"
                                      << "C:\\Work\\x";
    QTest::newRow("relative dot") << cur << "."
                                  << "C:\\Work\\Sub";
    // "C:foo" resolves against the current directory because C: is the current drive. "D:foo"
    // resolves from the root of D:.
    QTest::newRow("drive-relative on current drive") << cur << "C:foo"
                                                     << "C:\\Work\\Sub\\foo";
    QTest::newRow("drive-relative lower case") << cur << "c:foo"
                                               << "C:\\Work\\Sub\\foo";
    // A drive letter alone that names the current drive yields the current directory with a
    // trailing delimiter.
    QTest::newRow("drive alone") << cur << "C:"
                                 << "C:\\Work\\Sub\\";
    QTest::newRow("drive-relative other drive") << cur << "D:foo"
                                                << "D:\\foo";
    QTest::newRow("other drive alone") << cur << "D:"
                                       << "D:\\";
    // The drive letter keeps the case it was written in, and an empty path stays empty instead of
    // becoming the current directory.
    QTest::newRow("drive letter kept as written") << cur << "c:\\A\\b"
                                                  << "c:\\A\\b";
    QTest::newRow("empty") << cur << ""
                           << "";
    QTest::newRow("current at root") << "C:\\"
                                     << "x"
                                     << "C:\\x";
    // The current directory keeps the case it was set with, so a rooted path takes the lower-case
    // "c:" from it. The folder itself is stored as Work.
    QTest::newRow("current in lower case") << "c:\\work"
                                           << "\\foo"
                                           << "c:\\foo";
    // Trimming depends on where a component sits. A final component loses all trailing periods and
    // blanks ("b. .  " becomes "b", and "..." disappears, leaving the delimiter). An inner
    // component loses only one period ("a.." becomes "a.") and keeps a trailing blank.
    QTest::newRow("final period") << cur << "C:\\Data.\\Ver2."
                                  << "C:\\Data\\Ver2";
    QTest::newRow("final periods and blanks") << cur << "C:\\a\\b. .  "
                                              << "C:\\a\\b";
    QTest::newRow("one period off a directory") << cur << "C:\\a..\\b"
                                                << "C:\\a.\\b";
    QTest::newRow("blank kept before a delimiter") << cur << "C:\\a \\b"
                                                   << "C:\\a \\b";
    QTest::newRow("periods only, trimmed to the delimiter") << cur << "C:\\a\\..."
                                                            << "C:\\a\\";
    QTest::newRow("relative periods only") << cur << "..."
                                           << "C:\\Work\\Sub\\";
    QTest::newRow("relative name with period") << cur << "foo."
                                               << "C:\\Work\\Sub\\foo";
    QTest::newRow("relative name with blank") << cur << "foo "
                                              << "C:\\Work\\Sub\\foo";
}

void TestWinPath::expandFileName()
{
    QFETCH(QString, current);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // C:\Work\Sub must exist because making a missing folder current raises an InOutError, as
    // failedSetRaisesInOutError shows.
    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Work\\Sub"));
    platform::setCurrentDirectory(current);
    QCOMPARE(platform::expandFileName(path), expected);
}

// Reference answers of Windows' full-path expansion.
void TestWinPath::expandFileNameAsWindows_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Each row of fullpath.tsv has three cells: the current directory, the input path and the full
    // path Windows gives for it.
    for (const ConformanceRow &row : readConformanceTable(QStringLiteral("fullpath.tsv"), 3)) {
        QString expected = row.cells.at(2);
        // Wine takes a path that starts with a single "/" to drive Z:; Windows to the current drive.
        if (row.cells.at(1).startsWith(QLatin1Char('/')) && !row.cells.at(1).startsWith(QStringLiteral("//")))
            expected = row.cells.at(0).left(2) + expected.mid(2);
        // Rows are named after the table line and the input path, so a failure points back to its
        // entry.
        QTest::addRow("fullpath.tsv:%d %s", row.line, qPrintable(row.cells.at(1)))
                << row.cells.at(0) << row.cells.at(1) << expected;
    }
}

void TestWinPath::expandFileNameAsWindows()
{
    QFETCH(QString, current);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // Shares and devices are not files of a drive: such paths are expanded as drive paths.
    if (path.startsWith(QStringLiteral("//")) || path.startsWith(QStringLiteral("\\\\")))
        QEXPECT_FAIL("", "UNC paths are not supported", Continue);
    else if (expected.startsWith(QStringLiteral("\\\\.\\")))
        QEXPECT_FAIL("", "device names are ordinary names", Continue);

    TestPrefix prefix;
    // The table's current directory is created first, since making a missing folder current
    // raises.
    prefix.makeDir(current);
    platform::setCurrentDirectory(current);
    QCOMPARE(platform::expandFileName(path), expected);
}

// A path expanded as if a given folder were current, whichever folder is current.
void TestWinPath::expandFileNameFromAFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative name") << "defs"
                                   << "C:\\Work\\defs";
    QTest::newRow("current folder") << ".\\defs"
                                    << "C:\\Work\\defs";
    QTest::newRow("parent folder") << "..\\defs"
                                   << "C:\\defs";
    QTest::newRow("slashes") << "sub/defs"
                             << "C:\\Work\\sub\\defs";
    // A rooted path takes the given folder's drive, not the drive of the current directory set
    // below.
    QTest::newRow("root of the folder's drive") << "\\defs"
                                                << "C:\\defs";
    // "c:defs" counts as the folder's drive despite the lower-case letter, and the result uses the
    // folder's own "C:".
    QTest::newRow("folder's drive without root") << "c:defs"
                                                 << "C:\\Work\\defs";
    QTest::newRow("another drive without root") << "D:defs"
                                                << "D:\\defs";
    // A path that is already full is returned as it is: its ".." is not resolved and a share is
    // left alone, unlike with expandFileName.
    QTest::newRow("full path stays as it is") << "C:\\a\\..\\b"
                                              << "C:\\a\\..\\b";
    QTest::newRow("share stays as it is") << "\\\\srv\\share"
                                          << "\\\\srv\\share";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestWinPath::expandFileNameFromAFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Other\\Current"));
    // The current directory is set to another folder, so any result built from it instead of
    // C:\Work fails.
    platform::setCurrentDirectory(QStringLiteral("C:\\Other\\Current"));
    QCOMPARE(platform::expandFileNameFrom(QStringLiteral("C:\\Work"), path), expected);
}

void TestWinPath::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("withIni");

    QTest::newRow("full") << "C:\\a\\b.txt"
                          << "b.txt"
                          << "C:\\a\\"
                          << ".txt"
                          << "C:\\a\\b.ini";
    // Only the last dot of the name part starts the extension, so "b.c.txt" becomes "b.c.ini".
    QTest::newRow("two dots") << "C:\\a\\b.c.txt"
                              << "b.c.txt"
                              << "C:\\a\\"
                              << ".txt"
                              << "C:\\a\\b.c.ini";
    // A dot in the directory part does not start an extension, so the name gets ".ini" appended.
    QTest::newRow("dot in directory only") << "C:\\a.d\\b"
                                           << "b"
                                           << "C:\\a.d\\"
                                           << ""
                                           << "C:\\a.d\\b.ini";
    // With no delimiter after the colon, the directory part is just "C:".
    QTest::newRow("drive only") << "C:b.x"
                                << "b.x"
                                << "C:"
                                << ".x"
                                << "C:b.ini";
    // A name that starts with a dot is all extension, so changing the extension of ".cfg" leaves
    // just ".ini".
    QTest::newRow("leading dot") << "C:\\.cfg"
                                 << ".cfg"
                                 << "C:\\"
                                 << ".cfg"
                                 << "C:\\.ini";
    QTest::newRow("bare name") << "name"
                               << "name"
                               << ""
                               << ""
                               << "name.ini";
    // A path ending in a delimiter has an empty name, and changing its extension appends ".ini" to
    // the directory.
    QTest::newRow("trailing delimiter") << "C:\\a\\"
                                        << ""
                                        << "C:\\a\\"
                                        << ""
                                        << "C:\\a\\.ini";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ""
                           << ".ini";
}

void TestWinPath::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, directory);
    QFETCH(QString, extension);
    QFETCH(QString, withIni);

    QCOMPARE(fileNamePart(path), name);
    QCOMPARE(directoryPart(path), directory);
    QCOMPARE(extensionPart(path), extension);
    QCOMPARE(changeFileExtension(path, QStringLiteral(".ini")), withIni);
}

void TestWinPath::trailingDelimiter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("without");

    // withTrailingDelimiter adds a delimiter only when none ends the path, even to an empty path.
    // withoutTrailingDelimiter removes just one, so "C:\a\\" keeps one, and "C:\" becomes "C:".
    QTest::newRow("empty") << ""
                           << "\\"
                           << "";
    QTest::newRow("root") << "C:\\"
                          << "C:\\"
                          << "C:";
    QTest::newRow("directory") << "C:\\a"
                               << "C:\\a\\"
                               << "C:\\a";
    QTest::newRow("two delimiters") << "C:\\a\\\\"
                                    << "C:\\a\\\\"
                                    << "C:\\a\\";
}

void TestWinPath::trailingDelimiter()
{
    QFETCH(QString, path);
    QFETCH(QString, with);
    QFETCH(QString, without);

    QCOMPARE(withTrailingDelimiter(path), with);
    QCOMPARE(withoutTrailingDelimiter(path), without);
}

void TestWinPath::hostPathThroughDriveLinks_data()
{
    QTest::addColumn<QString>("windowsPath");
    QTest::addColumn<QString>("expected"); // "<C>" stands for drive_c, "<D>" for the d: target

    QTest::newRow("drive c") << "C:\\a\\b.txt"
                             << "<C>/a/b.txt";
    QTest::newRow("drive c root") << "C:\\"
                                  << "<C>";
    QTest::newRow("lower-case letter") << "c:\\a"
                                       << "<C>/a";
    // A trailing delimiter does not carry over into the host path.
    QTest::newRow("trailing delimiter") << "C:\\a\\"
                                        << "<C>/a";
    QTest::newRow("custom d link") << "D:\\x\\y"
                                   << "<D>/x/y";
    QTest::newRow("drive z") << "Z:\\usr\\lib"
                             << "/usr/lib";
    QTest::newRow("z root") << "Z:\\"
                            << "/";
    // A drive with no entry in dosdevices maps to an empty string.
    QTest::newRow("unmapped drive") << "Q:\\x"
                                    << "";
    // The Windows path is expanded before it is mapped, so slashes, "." and ".." are settled
    // first.
    QTest::newRow("expanded first") << "C:/a/./b/../c"
                                    << "<C>/a/c";
}

void TestWinPath::hostPathThroughDriveLinks()
{
    QFETCH(QString, windowsPath);
    QFETCH(QString, expected);

    TestPrefix prefix;
    QTemporaryDir other;
    // The d: entry points at a separate temporary folder, so the D: row shows that drives are
    // found through their dosdevices links.
    makeDriveLink(prefix, QStringLiteral("d:"), other.path());
    // The placeholders are filled in here because the prefix and folder paths exist only once both
    // objects are built.
    expected.replace(QStringLiteral("<C>"), prefix.driveC());
    expected.replace(QStringLiteral("<D>"), other.path());
    QCOMPARE(hostPath(windowsPath), expected);
}

void TestWinPath::hostPathFallsBackWithoutLinks_data()
{
    QTest::addColumn<QString>("removedLink");
    QTest::addColumn<QString>("windowsPath");
    QTest::addColumn<QString>("expected"); // "<P>" stands for the prefix

    // Without its link, C: falls back to drive_c inside the prefix, and Z: falls back to the host
    // root.
    QTest::newRow("c without link") << "c:"
                                    << "C:\\a"
                                    << "<P>/drive_c/a";
    QTest::newRow("z without link") << "z:"
                                    << "Z:\\usr"
                                    << "/usr";
}

void TestWinPath::hostPathFallsBackWithoutLinks()
{
    QFETCH(QString, removedLink);
    QFETCH(QString, windowsPath);
    QFETCH(QString, expected);

    TestPrefix prefix;
    // Point the other drive elsewhere, so the fallback is visible.
    const QString other = removedLink == QLatin1String("c:") ? QStringLiteral("z:") : QStringLiteral("c:");
    QTemporaryDir elsewhere;
    // QFile::link does not replace an existing entry, so the old link of the other drive is
    // deleted before the new one is made.
    removeDriveLink(prefix, other);
    makeDriveLink(prefix, other, elsewhere.path());
    removeDriveLink(prefix, removedLink);

    // QString::replace edits expected in place and returns it, so the comparison sees the
    // filled-in path.
    QCOMPARE(hostPath(windowsPath), expected.replace(QStringLiteral("<P>"), prefix.prefixPath()));
}

void TestWinPath::defaultPrefixIsWineInHome()
{
    TestPrefix prefix; // restores WINEPREFIX afterwards
    QTemporaryDir home;
    // HOME is saved here and put back before any comparison. A failing QCOMPARE returns from the
    // test at once and would otherwise leave HOME changed.
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("WINEPREFIX");
    qputenv("HOME", QFile::encodeName(home.path()));

    // With WINEPREFIX unset, the prefix is ".wine" in HOME. Drive C: maps beneath it even though
    // that folder is never created here.
    const QString prefixPath = winePrefix();
    const QString drivePath = hostPath(QStringLiteral("C:\\x"));

    qputenv("HOME", oldHome);
    QCOMPARE(prefixPath, home.path() + QStringLiteral("/.wine"));
    QCOMPARE(drivePath, home.path() + QStringLiteral("/.wine/drive_c/x"));
}

void TestWinPath::relativePrefixIsRefused_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("expected"); // empty: refused

    // The values are raw bytes because they go straight into the environment.
    QTest::newRow("parent folder") << QByteArray("../wp") << QString();
    QTest::newRow("plain name") << QByteArray("wp") << QString();
    QTest::newRow("dot") << QByteArray("./wp") << QString();
    QTest::newRow("tilde, which Wine does not expand") << QByteArray("~/.wine") << QString();
    QTest::newRow("absolute") << QByteArray("/srv/wp") << QStringLiteral("/srv/wp");
    // An accepted prefix comes back tidied: "//srv/./wp/" becomes "/srv/wp".
    QTest::newRow("absolute, untidy") << QByteArray("//srv/./wp/") << QStringLiteral("/srv/wp");
}

void TestWinPath::relativePrefixIsRefused()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QString, expected);
    TestPrefix restored; // WINEPREFIX comes back when it goes
    qputenv("WINEPREFIX", prefix);
    QString found;
    QString refusal;
    // For a refused prefix, either call may throw, but found must still be empty. For an accepted
    // prefix neither call may throw, since refusal must stay empty.
    try {
        found = winePrefix();
        hostPath(QStringLiteral("C:\\x"));
    } catch (const WinePrefixError &error) {
        refusal = error.message();
    }
    QCOMPARE(found, expected);
    // The refusal quotes the variable's bytes, read as UTF-8.
    QCOMPARE(refusal, expected.isEmpty() ? QStringLiteral("Invalid directory \"%1\" in WINEPREFIX: the Wine prefix "
                                                          "must be an absolute path.")
                                                   .arg(QString::fromUtf8(prefix))
                                         : QString());
}

void TestWinPath::componentsFoundIgnoringCase_data()
{
    QTest::addColumn<QString>("windowsPath");
    QTest::addColumn<QString>("expected"); // relative to drive_c

    // Each component that exists is taken in its stored case. A missing one, and every one after
    // it, keeps the case it was written in.
    QTest::newRow("stored case") << "C:\\DATA\\sub\\file.txt"
                                 << "Data/Sub/File.TXT";
    QTest::newRow("missing keeps written case") << "C:\\data\\SUB\\New\\More"
                                                << "Data/Sub/New/More";
    // When "abc" and "ABC" both exist, the exact spelling wins over a case variant.
    QTest::newRow("exact lower") << "C:\\abc\\x"
                                 << "abc/x";
    QTest::newRow("exact upper") << "C:\\ABC\\x"
                                 << "ABC/x";
    QTest::newRow("after a missing one") << "C:\\none\\data"
                                         << "none/data";
}

void TestWinPath::componentsFoundIgnoringCase()
{
    QFETCH(QString, windowsPath);
    QFETCH(QString, expected);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\Data\\Sub\\File.TXT"), "x");
    prefix.makeDir(QStringLiteral("C:\\abc"));
    prefix.makeDir(QStringLiteral("C:\\ABC"));
    // Data2 guards against a match by prefix: "DATA" must resolve to Data and not to Data2.
    prefix.makeDir(QStringLiteral("C:\\Data2"));
    QCOMPARE(hostPath(windowsPath), prefix.driveC() + QLatin1Char('/') + expected);
}

void TestWinPath::namesInCurrentDirectory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("madeAfterSet"); // a file created once the directory is current, or ""
    QTest::addColumn<QString>("expected");     // relative to the current directory's host directory

    QTest::newRow("exact name") << "File.TXT"
                                << ""
                                << "File.TXT";
    QTest::newRow("case variant") << "file.txt"
                                  << ""
                                  << "File.TXT";
    // A directory is found ignoring case just as a file is.
    QTest::newRow("directory") << "SUB"
                               << ""
                               << "Sub";
    QTest::newRow("missing keeps written case") << "New.Txt"
                                                << ""
                                                << "New.Txt";
    QTest::newRow("made after set, case variant") << "LATE.txt"
                                                  << "Late.TXT"
                                                  << "Late.TXT";
    // A file named exactly as written and made after the directory became current wins over
    // File.TXT. Lookups therefore reflect the folder at lookup time, not at the time it was made
    // current.
    QTest::newRow("exact name made after set wins") << "file.txt"
                                                    << "file.txt"
                                                    << "file.txt";
    // A name holding ".." leaves the current folder and resolves through its parent.
    QTest::newRow("dot-dot is no plain name") << "..\\Other.txt"
                                              << ""
                                              << "../Other.txt";
}

// Names of the current directory resolve as any full path does.
void TestWinPath::namesInCurrentDirectory()
{
    QFETCH(QString, name);
    QFETCH(QString, madeAfterSet);
    QFETCH(QString, expected);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\Work\\Data\\File.TXT"), "x");
    prefix.writeFile(QStringLiteral("C:\\Work\\Other.txt"), "x");
    prefix.makeDir(QStringLiteral("C:\\Work\\Data\\Sub"));
    // The directory is made current in another case than it is stored in, so its host folder must
    // be found ignoring case.
    platform::setCurrentDirectory(QStringLiteral("c:\\work\\DATA"));
    if (!madeAfterSet.isEmpty())
        prefix.writeFile(QStringLiteral("C:\\Work\\Data\\") + madeAfterSet, "y");

    const QString resolved = hostPath(name);
    // Both sides are cleaned because the expected path of the ".." row contains "..".
    QCOMPARE(QDir::cleanPath(resolved),
             QDir::cleanPath(prefix.host(QStringLiteral("C:\\Work\\Data")) + u'/' + expected));
    // The same name reached through the directory written in another case.
    QCOMPARE(resolved, hostPath(QStringLiteral("C:\\WORK\\data\\") + name));
    // The name as written, for a caller to try before the lookup.
    const QString asWritten = hostPathAsWritten(platform::expandFileName(name));
    // hostPathAsWritten is expected to be empty for the ".." row. For a plain name it is the
    // current host folder with the name appended unchanged, whether or not such a file exists.
    if (name.contains(u'\\'))
        QVERIFY(asWritten.isEmpty());
    else
        QCOMPARE(asWritten, prefix.host(QStringLiteral("C:\\Work\\Data")) + u'/' + name);
}

// A current directory set in one prefix does not carry its host directory into another.
void TestWinPath::currentDirectoryNamesFollowAnotherPrefix()
{
    TestPrefix first;
    first.writeFile(QStringLiteral("C:\\Work\\f.txt"), "x");
    platform::setCurrentDirectory(QStringLiteral("C:\\Work"));
    // The current directory was set in this prefix, and "F.TXT" finds f.txt ignoring case.
    QCOMPARE(hostPath(QStringLiteral("F.TXT")), first.host(QStringLiteral("C:\\Work\\f.txt")));

    TestPrefix second;
    second.writeFile(QStringLiteral("C:\\work\\F.txt"), "x");
    // The current directory is still "C:\Work", but this prefix holds only "work". The name is
    // therefore found through the new prefix, ignoring case, rather than in the first prefix's
    // folder.
    QCOMPARE(hostPath(QStringLiteral("f.TXT")), second.host(QStringLiteral("C:\\work\\F.txt")));
    // As written, C:\Work\f.txt exists only in the first prefix, so an empty result shows that the
    // first prefix's host folder is not reused.
    QVERIFY(hostPathAsWritten(QStringLiteral("C:\\Work\\f.txt")).isEmpty());
}

void TestWinPath::windowsPathTakesDeepestRoot_data()
{
    QTest::addColumn<QString>("hostPath"); // "<C>" stands for drive_c, "<P>" for the prefix
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside c") << "<C>/Prog/x.exe"
                              << "C:\\Prog\\x.exe";
    QTest::newRow("c root") << "<C>"
                            << "C:\\";
    QTest::newRow("missing tail") << "<C>/no/such"
                                  << "C:\\no\\such";
    // C:\Deep is the root of both d: and f:, and that root lies deeper than C:'s. Of the two
    // equally deep roots, D: wins as the lower letter.
    QTest::newRow("deeper drive, lowest letter of a tie") << "<C>/Deep/f"
                                                          << "D:\\f";
    QTest::newRow("deeper drive root") << "<C>/Deep"
                                       << "D:\\";
    // A host path that goes through a dosdevices link maps to that link's drive.
    QTest::newRow("through the link") << "<P>/dosdevices/c:/Prog"
                                      << "C:\\Prog";
    // ".." is resolved before the roots are compared, so this path lands back on C:.
    QTest::newRow("dot-dot") << "<C>/Deep/../Prog"
                             << "C:\\Prog";
    // A host path that no drive link covers falls back to Z:.
    QTest::newRow("outside the prefix") << "/usr/lib"
                                        << "Z:\\usr\\lib";
    QTest::newRow("host root") << "/"
                               << "Z:\\";
}

void TestWinPath::windowsPathTakesDeepestRoot()
{
    QFETCH(QString, hostPath);
    QFETCH(QString, expected);

    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Prog"));
    prefix.makeDir(QStringLiteral("C:\\Deep"));
    // f: is made first: the tie goes to the lowest letter, not the first link.
    makeDriveLink(prefix, QStringLiteral("f:"), prefix.host(QStringLiteral("C:\\Deep")));
    // d: is a relative link, which is resolved from the dosdevices folder it sits in.
    makeDriveLink(prefix, QStringLiteral("d:"), QStringLiteral("../drive_c/Deep"));
    hostPath.replace(QStringLiteral("<C>"), prefix.driveC());
    hostPath.replace(QStringLiteral("<P>"), prefix.prefixPath());
    QCOMPARE(windowsPath(hostPath), expected);
}

void TestWinPath::setCurrentDirectory_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("hostDirectory"); // on C:

    QTest::newRow("absolute") << "C:\\"
                              << "C:\\Work"
                              << "C:\\Work"
                              << "C:\\Work";
    // The current directory keeps the written case and loses the trailing delimiter, while the
    // host folder is found ignoring case.
    QTest::newRow("written case kept") << "C:\\"
                                       << "c:\\work\\SUB\\"
                                       << "c:\\work\\SUB"
                                       << "C:\\Work\\Sub";
    QTest::newRow("relative") << "C:\\Work"
                              << "Sub"
                              << "C:\\Work\\Sub"
                              << "C:\\Work\\Sub";
    QTest::newRow("parent") << "C:\\Work\\Sub"
                            << ".."
                            << "C:\\Work"
                            << "C:\\Work";
    QTest::newRow("root") << "C:\\Work"
                          << "\\"
                          << "C:\\"
                          << "C:\\";
    // Through a link, currentDirectory() reports the link's name, while the process's working
    // directory is the link's target.
    QTest::newRow("link to a directory") << "C:\\"
                                         << "C:\\Link"
                                         << "C:\\Link"
                                         << "C:\\Work";
}

void TestWinPath::setCurrentDirectory()
{
    QFETCH(QString, before);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, hostDirectory);

    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Work\\Sub"));
    // C:\Link is an absolute host link to C:\Work.
    QVERIFY(QFile::link(prefix.host(QStringLiteral("C:\\Work")), prefix.host(QStringLiteral("C:\\Link"))));
    // Making before current first gives the relative rows a known starting folder, whatever
    // earlier tests left current.
    platform::setCurrentDirectory(before);
    platform::setCurrentDirectory(path);
    QCOMPARE(currentDirectory(), expected);
    // The process's working directory has links resolved, so it is compared with the canonical
    // host path.
    QCOMPARE(QDir::currentPath(), canonical(prefix.host(hostDirectory)));
}

void TestWinPath::failedSetRaisesInOutError_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "C:\\Missing"
                             << "I/O error 3";
    QTest::newRow("missing parent") << "C:\\Missing\\Sub"
                                    << "I/O error 3";
    QTest::newRow("below a file") << "C:\\file.txt\\Sub"
                                  << "I/O error 3";
    // A plain file named as a folder gives a different error from a missing folder. A missing
    // component further up, or a file in the middle of the path, gives the same error as a missing
    // folder.
    QTest::newRow("a file") << "C:\\file.txt"
                            << "I/O error 267";
    QTest::newRow("unmapped drive") << "Q:\\"
                                    << "I/O error 3";
}

void TestWinPath::failedSetRaisesInOutError()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Work"));
    prefix.writeFile(QStringLiteral("C:\\file.txt"), "x");
    platform::setCurrentDirectory(QStringLiteral("C:\\Work"));

    QCOMPARE(errorOfSetCurrentDirectory(path), message);
    // A failed set leaves both the Windows current directory and the process's working directory
    // where they were.
    QCOMPARE(currentDirectory(), QStringLiteral("C:\\Work"));
    QCOMPARE(QDir::currentPath(), canonical(prefix.host(QStringLiteral("C:\\Work"))));
}

void TestWinPath::inaccessibleDirectoryIsAccessDenied()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not stop the superuser");
    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Closed"));
    const QString closed = prefix.host(QStringLiteral("C:\\Closed"));
    // Only the owner's read permission remains, so the folder can no longer be entered.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner));

    const QString message = errorOfSetCurrentDirectory(QStringLiteral("C:\\Closed"));
    // Permissions are restored before the comparison, so a failing check, which returns at once,
    // cannot leave the folder closed.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(message, QStringLiteral("I/O error 5"));
}

void TestWinPath::hostDirectoryEnteredExactly_data()
{
    QTest::addColumn<QString>("folder"); // on C:, beside the folder Windows' trimming makes of it
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("trailing blank") << "defs "
                                    << "defs";
    QTest::newRow("trailing period") << "old."
                                     << "old";
    QTest::newRow("trailing periods and blanks") << "v2. ."
                                                 << "v2";
}

// A host folder entered by its own name stays that folder for every path within it, although
// expansion trims what ends a name.
void TestWinPath::hostDirectoryEnteredExactly()
{
    QFETCH(QString, folder);
    QFETCH(QString, trimmed);

    TestPrefix prefix;
    // The twin folder with the trimmed name also holds an f.txt, so resolving into it instead of
    // the exact folder would still find a file. Only the path comparisons catch that.
    prefix.writeFile(QStringLiteral("C:\\") + trimmed + QStringLiteral("\\f.txt"), "trimmed");
    const QString host = prefix.driveC() + QLatin1Char('/') + folder;
    QVERIFY(QDir().mkpath(host));
    QFile file(host + QStringLiteral("/f.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("exact") == 5);
    file.close();

    // setCurrentHostDirectory takes a host path, and the current directory then reports the
    // folder's untrimmed name.
    setCurrentHostDirectory(host);
    const QString windows = QStringLiteral("C:\\") + folder;
    QCOMPARE(currentDirectory(), windows);
    QCOMPARE(QDir::currentPath(), canonical(host));
    // Relative names, a "sub\.." detour and ".\" all stay inside the untrimmed folder. ".." leaves
    // it normally.
    QCOMPARE(platform::expandFileName(QStringLiteral("f.txt")), windows + QStringLiteral("\\f.txt"));
    QCOMPARE(platform::expandFileName(windows + QStringLiteral("\\sub\\..\\f.txt")),
             windows + QStringLiteral("\\f.txt"));
    QCOMPARE(platform::expandFileName(windows + QStringLiteral("\\..\\x")), QStringLiteral("C:\\x"));
    QCOMPARE(hostPath(platform::expandFileName(QStringLiteral(".\\f.txt"))), host + QStringLiteral("/f.txt"));
    QVERIFY(directoryExists(withTrailingDelimiter(windows)));
    // A path that only looks alike is still trimmed, as Windows trims it.
    QCOMPARE(platform::expandFileName(QStringLiteral("C:\\") + folder + QStringLiteral("x.")),
             QStringLiteral("C:\\") + folder + QStringLiteral("x"));
    platform::setCurrentDirectory(QStringLiteral("C:\\"));
}

void TestWinPath::hostNamesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << QByteArray("P18F452.mlk") << QStringLiteral("P18F452.mlk");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xa9.mlk") << QStringLiteral("B\u00e9.mlk");
    // In these rows, bytes that do not form valid UTF-8 come back one character per byte, at
    // U+F000 plus the byte's value. This covers a lone Latin-1 byte, a sequence cut at the end and
    // an encoded surrogate, while valid UTF-8 beside them decodes normally.
    QTest::newRow("Latin-1") << QByteArray("B\xe9.mlk") << QStringLiteral("B\uf0e9.mlk");
    QTest::newRow("cut UTF-8 at the end") << QByteArray("A\xc3") << QStringLiteral("A\uf0c3");
    QTest::newRow("UTF-8 beside a stray byte") << QByteArray("\xe2\x82\xac\xff") << QStringLiteral("\u20ac\uf0ff");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\uf0ed\uf0a0\uf080");
}

// Names that are not UTF-8 are carried byte for byte, and lead back to their file.
void TestWinPath::hostNamesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);

    // The mapping must round-trip in both directions.
    QCOMPARE(fromHostName(bytes), name);
    QCOMPARE(toHostName(name), bytes);

    TestPrefix prefix;
    prefix.makeDir(QStringLiteral("C:\\Names"));
    const QByteArray path = QFile::encodeName(prefix.host(QStringLiteral("C:\\Names"))) + '/' + bytes;
    // The file is made with fopen on the raw bytes, so no Qt encoding touches its name.
    FILE *file = std::fopen(path.constData(), "wb");
    QVERIFY(file);
    std::fputs("content", file);
    std::fclose(file);
    // Qt's own clean-up cannot name a file whose name is not UTF-8.
    const auto removeFile = qScopeGuard([&path] { ::unlink(path.constData()); });
    platform::setCurrentDirectory(QStringLiteral("C:\\Names"));
    // The mapped name finds the file, and mapping its host path back gives exactly the original
    // bytes.
    QVERIFY(fileExists(name));
    QCOMPARE(toHostName(hostPath(QStringLiteral("C:\\Names\\") + name)), path);
    platform::setCurrentDirectory(QStringLiteral("C:\\"));
}

void TestWinPath::existence_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isDirectory");
    QTest::addColumn<bool>("isFile");

    QTest::newRow("directory") << "C:\\Dir" << true << false;
    QTest::newRow("directory other case") << "c:\\dir\\" << true << false;
    QTest::newRow("file") << "C:\\Dir\\File.txt" << false << true;
    QTest::newRow("file other case") << "C:\\DIR\\FILE.TXT" << false << true;
    QTest::newRow("link to directory") << "C:\\DirLink" << true << false;
    QTest::newRow("link to file") << "C:\\FileLink" << false << true;
    QTest::newRow("dangling link") << "C:\\Dangling" << false << false;
    QTest::newRow("missing") << "C:\\Nothing" << false << false;
    QTest::newRow("drive root") << "C:\\" << true << false;
    QTest::newRow("unmapped drive") << "Q:\\" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestWinPath::existence()
{
    QFETCH(QString, path);
    QFETCH(bool, isDirectory);
    QFETCH(bool, isFile);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\Dir\\File.txt"), "x");
    // These links are relative to drive_c, so DirLink and FileLink point inside it while Dangling
    // points at nothing.
    QVERIFY(QFile::link(QStringLiteral("Dir"), prefix.host(QStringLiteral("C:\\DirLink"))));
    QVERIFY(QFile::link(QStringLiteral("Dir/File.txt"), prefix.host(QStringLiteral("C:\\FileLink"))));
    QVERIFY(QFile::link(QStringLiteral("Gone"), prefix.host(QStringLiteral("C:\\Dangling"))));

    // Existence follows links to their targets, so a dangling link is neither a file nor a
    // directory.
    QCOMPARE(directoryExists(path), isDirectory);
    QCOMPARE(fileExists(path), isFile);
}

void TestWinPath::programFilePathIsMapped()
{
    TestPrefix prefix;
    QString expected = QCoreApplication::applicationFilePath();
    // The test binary lies outside the prefix, so its Windows form is "Z:" followed by its host
    // path with slashes turned into backslashes.
    QVERIFY(!expected.startsWith(prefix.prefixPath()));
    expected.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QCOMPARE(programFilePath(), QStringLiteral("Z:") + expected);
}

void TestWinPath::programFileIsPathStartedBy_data()
{
    QTest::addColumn<QString>("startIn");
    QTest::addColumn<QString>("firstArgument"); // <base> stands for the test's folder
    QTest::addColumn<QString>("executed");
    QTest::addColumn<QString>("expected"); // empty: the probe's own file, links resolved

    // The three link rows reach the same link from different start folders and must each report
    // the link itself, not its target.
    const QString link = QStringLiteral("Other Folder/Chipsift Link");
    QTest::newRow("link, absolute path") << "Start Here"
                                         << "<base>/Other Folder/Chipsift Link" << link << link;
    QTest::newRow("link, from its own folder") << "Other Folder"
                                               << "./Chipsift Link" << link << link;
    QTest::newRow("link, through a parent folder") << "Start Here"
                                                   << "../Other Folder/Chipsift Link" << link << link;
    QTest::newRow("copy") << "Start Here"
                          << "../Copy/Chipsift"
                          << "Copy/Chipsift"
                          << "Copy/Chipsift";
    // A bare name is not taken as a path, so the probe reports its own resolved file.
    QTest::newRow("name found through PATH") << "Other Folder"
                                             << "Chipsift Link" << link << "";
    // The first argument names a real file, the copy, but not the one being run, so the probe
    // falls back to its own file.
    QTest::newRow("first argument names another file") << "Start Here"
                                                       << "../Copy/Chipsift" << link << "";
    QTest::newRow("first argument names no file") << "Start Here"
                                                  << "./Gone/Chipsift" << link << "";
}

// A copy of the program on Windows, or a link to it, is a program file in its own folder, whose
// settings file lies beside it; the probe leaves its start folder before it asks.
void TestWinPath::programFileIsPathStartedBy()
{
    QFETCH(QString, startIn);
    QFETCH(QString, firstArgument);
    QFETCH(QString, executed);
    QFETCH(QString, expected);

    TestPrefix prefix;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // base is canonical so that it matches the resolved paths the probe reports.
    const QString base = canonical(dir.path());
    const QString probe = canonical(QStringLiteral(PROGRAM_FILE_PROBE));
    for (const char *folder : {"Start Here", "Other Folder", "Copy"})
        QVERIFY(QDir(base).mkdir(QLatin1String(folder)));
    QVERIFY(QFile::link(probe, base + QStringLiteral("/Other Folder/Chipsift Link")));
    QVERIFY(QFile::copy(probe, base + QStringLiteral("/Copy/Chipsift")));

    QProcess process;
    process.setWorkingDirectory(base + QLatin1Char('/') + startIn);
    // Through bash's exec -a, the probe runs the file in $1 with $0 as its first argument, so the
    // two can differ.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" \"$1\""),
                   firstArgument.replace(QLatin1String("<base>"), base), base + QLatin1Char('/') + executed});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);

    // The fallback rows expect the probe's canonical file; the others expect the started path
    // inside base.
    QString hostFile = expected.isEmpty() ? probe : base + QLatin1Char('/') + expected;
    hostFile.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(), QStringLiteral("Z:") + hostFile);
}

void TestWinPath::windowsVersionCanBeSet()
{
    QCOMPARE(windowsVersion().major, 10);
    QCOMPARE(windowsVersion().minor, 0);
    // The default is 10.0 before any set. Setting 5.1 must be reflected by the next read.
    setWindowsVersion({5, 1});
    const WindowsVersion set = windowsVersion();
    // The version is reset before the checks, so a failing check cannot leave 5.1 in place for
    // later tests.
    setWindowsVersion({});
    QCOMPARE(set.major, 5);
    QCOMPARE(set.minor, 1);
}

// A QCoreApplication is created, which QCoreApplication::applicationFilePath in
// programFilePathIsMapped needs.
QTEST_GUILESS_MAIN(TestWinPath)
#include "tst_winpath.moc"
