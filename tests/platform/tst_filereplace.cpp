// SPDX-License-Identifier: MIT
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/WriteLeftovers.h"

#include "SmallDisk.h"
#include "TestPrefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

// Checks how writeFileBytes replaces a file and how repairFileWrites cleans up after a killed
// write, all on files a TestPrefix lays out under Windows paths. Each slot snapshots the host file
// and its folder with statusOf, attribute and namesIn, calls the Windows-path API, and compares
// afterwards. The old content must survive any failure, a replaced file keeps its mode, owner,
// links and attributes, and no temporary or backup file may be left. writeError turns a
// FileCreateError into its message, and inChildProcess runs a write under a file-size limit, as
// uid 65534 when the test is root. TMPDIR points at the prefix's C:\Temp around calls that may use
// a temporary folder, so that folder can be checked as well.
const QString listPath = QStringLiteral("C:\\Work\\list.txt");
// CRLF lines. Each slot that writes expects either these bytes back or the new content.
const QByteArray oldContent("P16F84A\r\nP18F4550\r\n");

// Converts a host path to local 8-bit bytes for the POSIX calls.
QByteArray hostName(const QString &hostPath)
{
    return QFile::encodeName(hostPath);
}

// The message of the FileCreateError the write throws; empty when it goes through.
QString writeError(const QString &windowsPath, const QByteArray &bytes)
{
    // Only FileCreateError is caught; any other exception propagates out of the test slot.
    try {
        writeFileBytes(windowsPath, bytes);
    } catch (const FileCreateError &error) {
        return error.message();
    }
    return QString();
}

QStringList namesIn(const QString &hostFolder)
{
    // Hidden and system entries are included, so dot-named temporary files are counted too; . and
    // .. are left out.
    return QDir(hostFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct stat statusOf(const QString &hostPath)
{
    // lstat describes a symlink itself rather than its target. When the call fails, the zeroed
    // struct is returned, so a missing path reports mode 0.
    struct stat status {};
    ::lstat(hostName(hostPath).constData(), &status);
    return status;
}

QByteArray attribute(const QString &hostPath, const char *name)
{
    // A failed getxattr gives an empty array, whether the attribute is absent, unsupported, or
    // longer than 4096 bytes. So an absent attribute compares equal before and after.
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(hostName(hostPath).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

// An access ACL that grants user 4321 read and write, in the kernel's own form of the attribute.
QByteArray aclGrantingUser4321()
{
    QByteArray acl;
    // append32 writes the low byte first. entry writes its two 16-bit fields the same way, then
    // the 32-bit id.
    const auto append32 = [&acl](quint32 value) {
        for (int i = 0; i < 4; ++i)
            acl.append(char(value >> (8 * i)));
    };
    const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        acl.append(char(tag & 0xFF)).append(char(tag >> 8));
        acl.append(char(permissions & 0xFF)).append(char(permissions >> 8));
        append32(id);
    };
    append32(2);
    entry(0x01, 6, quint32(-1)); // owner
    entry(0x02, 6, 4321);        // named user
    entry(0x04, 4, quint32(-1)); // owning group
    entry(0x10, 6, quint32(-1)); // mask
    entry(0x20, 4, quint32(-1)); // others
    return acl;
}

// Runs work in a child process, as the ordinary user "nobody" when the test runs as root, with the
// file-size limit given; returns what work returned, or -1 when the child did not finish.
int inChildProcess(rlim_t fileSizeLimit, const std::function<int()> &work)
{
    // The child sets its group before its user, because once setuid leaves root it can no longer
    // change its group. It exits with 100 if either call fails.
    const pid_t child = ::fork();
    if (child == 0) {
        if (geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        // With SIGXFSZ ignored, a write past the limit fails with an error the code can report,
        // instead of the signal ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are equal, so the child cannot raise its own limit.
        struct rlimit limit {
            fileSizeLimit, fileSizeLimit
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(work());
    }
    // Returns -1 if fork or waitpid fails, or if the child was ended by a signal. Otherwise it
    // returns the exit code, so 100 means the switch to uid 65534 failed.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// QtTest slots. Rows that need root, a mountable small disk, user attributes or ACL support skip
// when these are missing.
class TestFileReplace : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void linkWrittenThroughOnlyToRegularFile_data();
    void linkWrittenThroughOnlyToRegularFile();
    void replacedFileKeepsWhatBelongsToIt_data();
    void replacedFileKeepsWhatBelongsToIt();
    void failedInPlaceWriteKeepsOldFile_data();
    void failedInPlaceWriteKeepsOldFile();
    void repairTakesBackOnlyWhatKilledWritesLeft_data();
    void repairTakesBackOnlyWhatKilledWritesLeft();
};

void TestFileReplace::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("exists");

    // With exists false, the write creates a new file where none was. hardLink gives the file a
    // second name, which the row name ties to a rewrite in place.
    QTest::newRow("replaced by a rename") << false << true;
    QTest::newRow("rewritten in place (a second name)") << true << true;
    QTest::newRow("new file") << false << false;
}

void TestFileReplace::fullDiskKeepsOldFile()
{
    QFETCH(bool, hardLink);
    QFETCH(bool, exists);
    TestPrefix prefix;
    const QString folder = prefix.host("C:\\Full");
    SmallDisk disk(folder);
    if (!disk.isMounted())
        QSKIP("a small file system cannot be mounted here (this takes root)");
    const QString file = folder + QStringLiteral("/Chipsift.ini");
    if (exists)
        prefix.writeFile("C:\\Full\\Chipsift.ini", oldContent);
    if (hardLink)
        QCOMPARE(::link(hostName(file).constData(), hostName(folder + QStringLiteral("/second")).constData()), 0);
    // The disk is filled after the file and link are in place, so the 5000-byte write cannot fit.
    // Names are read after the fill, so whatever the fill adds is part of the baseline.
    disk.fill();
    const QStringList namesBefore = namesIn(folder);

    const QString message = writeError("C:\\Full\\Chipsift.ini", QByteArray(5000, 'x'));
    QCOMPARE(message,
             QStringLiteral("Cannot create file \"C:\\Full\\Chipsift.ini\". There is not enough space on the disk."));
    // No partial new file and no leftover copy may remain in the folder.
    QCOMPARE(namesIn(folder), namesBefore);
    if (exists)
        QCOMPARE(prefix.readFile("C:\\Full\\Chipsift.ini"), oldContent);
}

void TestFileReplace::linkWrittenThroughOnlyToRegularFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("writtenThrough");

    QTest::newRow("regular file") << "regular" << true;
    // A chain runs list.txt -> middle -> target.
    QTest::newRow("link to a link to a regular file") << "chain" << true;
    QTest::newRow("device node") << "device" << false;
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("nothing") << "nothing" << false;
}

void TestFileReplace::linkWrittenThroughOnlyToRegularFile()
{
    QFETCH(QString, target);
    QFETCH(bool, writtenThrough);
    TestPrefix prefix;
    prefix.makeDir("C:\\Work");
    const QByteArray targetPath = hostName(prefix.host("C:\\Work\\target"));
    QByteArray linkedTo = targetPath;
    if (target == "regular" || target == "chain") {
        prefix.writeFile("C:\\Work\\target", oldContent);
        if (target == "chain") {
            linkedTo = hostName(prefix.host("C:\\Work\\middle"));
            QCOMPARE(::symlink(targetPath.constData(), linkedTo.constData()), 0);
        }
    } else if (target == "device") {
        if (geteuid() != 0)
            QSKIP("a device node takes root to make");
        // A character device node, created only to check that the write leaves it as it is.
        QCOMPARE(::mknod(targetPath.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else if (target == "pipe") {
        QCOMPARE(::mkfifo(targetPath.constData(), 0666), 0);
    } else if (target == "folder") {
        prefix.makeDir("C:\\Work\\target");
    }
    const QString link = prefix.host(listPath);
    // In every row, list.txt itself is a symlink to linkedTo.
    QCOMPARE(::symlink(linkedTo.constData(), hostName(link).constData()), 0);
    // For "nothing", lstat fails, so both before and after stay zeroed.
    const struct stat before = statusOf(prefix.host("C:\\Work\\target"));

    const QString message = writeError(listPath, "new\r\n");

    // The link must still be a link, not a regular file that took its place.
    QVERIFY(S_ISLNK(statusOf(link).st_mode));
    const struct stat after = statusOf(prefix.host("C:\\Work\\target"));
    if (writtenThrough) {
        QCOMPARE(message, QString());
        QCOMPARE(prefix.readFile("C:\\Work\\target"), QByteArray("new\r\n"));
        QVERIFY(S_ISREG(after.st_mode));
    } else {
        QCOMPARE(message, QStringLiteral("Cannot create file \"C:\\Work\\list.txt\". Access is denied."));
        // The target keeps its type and device number.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
    // Expected counts: the list.txt link plus the target makes 2, a chain adds middle for 3, and
    // "nothing" has only the link, 1. A leftover temporary file would raise the count.
    QCOMPARE(namesIn(prefix.host("C:\\Work")).size(), target == "chain" ? 3 : target == "nothing" ? 1 : 2);
}

void TestFileReplace::replacedFileKeepsWhatBelongsToIt_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("mode");

    // Each mode is applied with chmod, and its special bits must read back unchanged after the
    // write.
    QTest::newRow("setgid bit") << "mode" << 02664;
    QTest::newRow("sticky bit") << "mode" << 01644;
    QTest::newRow("setuid and setgid bits") << "mode" << 06755;
    QTest::newRow("second name (hard link)") << "hard link" << 0644;
    QTest::newRow("extended attribute") << "xattr" << 0644;
    QTest::newRow("access control list") << "acl" << 0640;
    QTest::newRow("another user's file (root)") << "owner" << 0664;
}

// Each time the write changes the content and keeps all else; no copy or temporary file is left.
void TestFileReplace::replacedFileKeepsWhatBelongsToIt()
{
    QFETCH(QString, what);
    QFETCH(int, mode);
    TestPrefix prefix;
    prefix.writeFile(listPath, oldContent);
    const QString file = prefix.host(listPath);
    const QString second = prefix.host("C:\\Work\\second name.txt");
    // chmod runs first, so the attribute, ACL or owner set afterwards lands on a file that already
    // has its final mode.
    QCOMPARE(::chmod(hostName(file).constData(), mode_t(mode)), 0);
    if (what == "hard link") {
        QCOMPARE(::link(hostName(file).constData(), hostName(second).constData()), 0);
    } else if (what == "xattr") {
        if (::setxattr(hostName(file).constData(), "user.origin", "bench", 5, 0) != 0)
            QSKIP("the file system here takes no user attributes");
    } else if (what == "acl") {
        const QByteArray acl = aclGrantingUser4321();
        if (::setxattr(hostName(file).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0)
            != 0)
            QSKIP("the file system here takes no access control lists");
    } else if (what == "owner") {
        if (geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        QCOMPARE(::chown(hostName(file).constData(), 4321, 4321), 0);
    }
    // The baseline is taken after all setup, so anything the setup itself changed is part of it.
    const struct stat before = statusOf(file);
    // Rows without an ACL compare user.origin, which is absent, and so empty, except in the xattr
    // row.
    const QByteArray attributeBefore = attribute(file, what == "acl" ? "system.posix_acl_access" : "user.origin");
    const QStringList namesBefore = namesIn(prefix.host("C:\\Work"));

    QCOMPARE(writeError(listPath, "new\r\n"), QString());

    const struct stat after = statusOf(file);
    QCOMPARE(prefix.readFile(listPath), QByteArray("new\r\n"));
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // An unchanged link count, together with the second name showing the new bytes, means the same
    // inode was written rather than a new file put in its place.
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(attribute(file, what == "acl" ? "system.posix_acl_access" : "user.origin"), attributeBefore);
    if (what == "hard link") {
        QFile other(second);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("new\r\n"));
    }
    // No copy or temporary file is left beside the file.
    QCOMPARE(namesIn(prefix.host("C:\\Work")), namesBefore);
}

void TestFileReplace::failedInPlaceWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("hardLink");

    // Both rows force a write in place: one through a second name, the other through a folder the
    // child cannot create files in.
    QTest::newRow("second name (hard link)") << true;
    QTest::newRow("folder takes no new files") << false;
}

// A write in place that fails part way (here at a file-size limit) leaves the old content whole, and
// the copy it made first is gone.
void TestFileReplace::failedInPlaceWriteKeepsOldFile()
{
    QFETCH(bool, hardLink);
    TestPrefix prefix;
    prefix.writeFile(listPath, oldContent);
    prefix.makeDir("C:\\Temp");
    const QString work = prefix.host("C:\\Work");
    const QString temp = prefix.host("C:\\Temp");
    const QString file = prefix.host(listPath);
    // The child may be "nobody": it must reach the prefix, write the file and the temporary folder.
    for (QString path = work; path.startsWith(prefix.prefixPath()); path = QFileInfo(path).path())
        QCOMPARE(::chmod(hostName(path).constData(), 0755), 0);
    // World-writable, so the child, whichever user it runs as, can put its copy in the temporary
    // folder.
    QCOMPARE(::chmod(hostName(temp).constData(), 0777), 0);
    QCOMPARE(::chmod(hostName(file).constData(), 0666), 0);
    if (hardLink) {
        QCOMPARE(::link(hostName(file).constData(), hostName(work + QStringLiteral("/second")).constData()), 0);
        // Work stays writable here, so only the second name rules out writing beside the file.
        QCOMPARE(::chmod(hostName(work).constData(), 0777), 0);
    } else if (geteuid() != 0) {
        // As root, the child runs as 65534, and 0755 on a folder that root owns already bars it.
        // Otherwise, the child is the owner and needs 0555 to be barred.
        QCOMPARE(::chmod(hostName(work).constData(), 0555), 0);
    }
    const QStringList namesBefore = namesIn(work);
    // Sends the temporary copy to C:\Temp, where the slot looks for it afterwards.
    qputenv("TMPDIR", hostName(temp));

    // 20000 bytes against a 4096-byte limit makes the write fail part way. The child returns 0
    // only when the write throws FileCreateError, and 1 when it succeeds.
    const QByteArray big(20000, 'x');
    const int result = inChildProcess(4096, [&big] {
        try {
            writeFileBytes(listPath, big);
        } catch (const FileCreateError &) {
            return 0;
        }
        return 1;
    });
    // The environment and folder are restored before the checks, so a failing check leaves neither
    // changed.
    qunsetenv("TMPDIR");
    QCOMPARE(::chmod(hostName(work).constData(), 0755), 0);

    QCOMPARE(result, 0);
    QCOMPARE(prefix.readFile(listPath), oldContent);
    QCOMPARE(namesIn(work), namesBefore);
    // The copy made before writing in place has been removed from the temporary folder.
    QCOMPARE(namesIn(temp), QStringList());
}

void TestFileReplace::repairTakesBackOnlyWhatKilledWritesLeft_data()
{
    QTest::addColumn<QString>("folder"); // where the leftover lies: "C:\\Work" beside the file, or "C:\\Temp"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<whole>": a whole backup of the file's old content
    QTest::addColumn<bool>("held");          // its writer is still at work
    QTest::addColumn<bool>("writtenBack");
    QTest::addColumn<bool>("removed");

    const QString work = QStringLiteral("C:\\Work");
    const QString temp = QStringLiteral("C:\\Temp");
    const QString backup = QStringLiteral("list.txt.k1LLed.chipsift-backup");
    const QByteArray whole("<whole>");
    // Leftover names put six characters between the file's name and the suffix .chipsift-backup or
    // .chipsift-new.
    QTest::newRow("whole backup beside") << work << backup << whole << false << true << true;
    QTest::newRow("whole backup in the temporary folder") << temp << backup << whole << false << true << true;
    QTest::newRow("whole backup, its writer at work") << work << backup << whole << true << false << false;
    // Backups cut short are removed without being written back. That covers one that is empty, one
    // cut inside its leading mark, and one three bytes short of its content.
    QTest::newRow("backup killed before its first byte") << work << backup << QByteArray() << false << false << true;
    QTest::newRow("backup killed within its mark")
            << work << backup << QByteArray("Chipsift ba") << false << false << true;
    QTest::newRow("backup short of its content")
            << work << backup << backupBytes("x", oldContent).chopped(3) << false << false << true;
    // A whole backup that records another file's path is left alone in both respects.
    QTest::newRow("backup of another file of that name")
            << temp << backup << backupBytes("/elsewhere/list.txt", oldContent) << false << false << false;
    QTest::newRow("new content that never took the file's place")
            << work << QStringLiteral("list.txt.n3wOne.chipsift-new") << QByteArray("new\r\n") << false << false
            << true;
    QTest::newRow("new content, its writer at work") << work << QStringLiteral("list.txt.n3wOne.chipsift-new")
                                                     << QByteArray("new\r\n") << true << false << false;
    // This name has the right shape, but the content is not a backup, so the file is kept.
    QTest::newRow("the user's file of a like name") << work << QStringLiteral("list.txt.mine00.chipsift-backup")
                                                    << QByteArray("mine\r\n") << false << false << false;
    // The content is a whole backup, but the name is not one the writes use, so the file is kept.
    QTest::newRow("the user's own backup")
            << work << QStringLiteral("list.txt.backup") << whole << false << false << false;
    // A name must start with the file's own name; lists.txt is a different file from list.txt.
    QTest::newRow("another file's new content") << work << QStringLiteral("lists.txt.n3wOne.chipsift-new")
                                                << QByteArray("new\r\n") << false << false << false;
}

// A write killed half-way left the file neither old nor new: the repair writes a whole backup of the
// old content back and removes what the program's writes left, unless their writer still holds them,
// and touches nothing else.
void TestFileReplace::repairTakesBackOnlyWhatKilledWritesLeft()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, held);
    QFETCH(bool, writtenBack);
    QFETCH(bool, removed);
    TestPrefix prefix;
    // The length of 28 bytes is given explicitly, because the literal holds NUL bytes that the
    // char* constructor would stop at.
    const QByteArray halfWritten("P16F84A\r\nP18\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 28);
    prefix.writeFile(listPath, halfWritten);
    prefix.makeDir("C:\\Temp");
    const QString leftover = prefix.host(folder) + u'/' + name;
    // A whole backup records the canonical host path of list.txt, so it names this exact file.
    if (content == "<whole>")
        content = backupBytes(QFile::encodeName(QFileInfo(prefix.host(listPath)).canonicalFilePath()), oldContent);
    prefix.writeFile(folder + u'\\' + name, content);
    // holder is opened and locked only in held rows, and it stays open until the slot ends. Its
    // exclusive lock stands for a writer still at work during the repair.
    QFile holder(leftover);
    if (held)
        QVERIFY(holder.open(QIODevice::ReadOnly) && ::flock(holder.handle(), LOCK_EX) == 0);
    // Points TMPDIR at C:\Temp, so the repair also looks for leftovers there.
    qputenv("TMPDIR", hostName(prefix.host("C:\\Temp")));

    repairFileWrites(listPath);

    qunsetenv("TMPDIR");
    // Either the old content was written back, or the half-written file was left exactly as it
    // was.
    QCOMPARE(prefix.readFile(listPath), writtenBack ? oldContent : halfWritten);
    QCOMPARE(!QFile::exists(leftover), removed);
    // What the repair leaves, the file's next write takes up as well.
    if (!held)
        QCOMPARE(writeError(listPath, "new\r\n"), QString());
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
