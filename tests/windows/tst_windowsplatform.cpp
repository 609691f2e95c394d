// SPDX-License-Identifier: MIT
#include "platform/DirectoryListing.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"
#include "platform/WriteLeftovers.h"

#include "ConformanceTable.h"
#include "RunsUnderWine.h"
#include "TestPrefix.h"

#include <QTest>

#include <utility>

#include <windows.h>

using namespace platform;

// The platform layer's answers on Windows, where they come from Windows itself: attributes, sharing,
// full paths. Run under Wine from Linux, or on Windows.
class TestWindowsPlatform : public QObject {
    Q_OBJECT

private slots:
    void readOnlyAttributeRefusesWrites();
    void listingShowsWindowsAttributes_data();
    void listingShowsWindowsAttributes();
    void fileHeldOpenForWriting();
    void readersShareWithReaders();
    void killedWriteIsRepaired();
    void expandFileNameAsWindows_data();
    void expandFileNameAsWindows();
    void currentDirectoryAndExistence();
    void programFileIsTheRunningExe();
    void realWindowsVersion();
};

namespace {

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// Another program's handle on the file, closed when the object goes.
class OtherHandle {
public:
    OtherHandle(const QString &path, DWORD access, DWORD sharing)
        : m_handle(::CreateFileW(wide(path), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

DirectoryEntry listedEntry(const QString &directory, const QString &name)
{
    const QList<DirectoryEntry> entries = listDirectory(directory + QStringLiteral("\\*.*"));
    for (const DirectoryEntry &entry : entries) {
        if (entry.name == name)
            return entry;
    }
    return {};
}

} // namespace

void TestWindowsPlatform::readOnlyAttributeRefusesWrites()
{
    TestPrefix prefix;
    const QString path = QStringLiteral("C:\\ChipsiftRO\\locked.ini");
    prefix.writeFile(path, "[A]\r\nk=1\r\n");
    QVERIFY(::SetFileAttributesW(wide(path), FILE_ATTRIBUTE_READONLY));

    try {
        writeFileBytes(path, "new");
        QFAIL("a read-only file was written");
    } catch (const FileCreateError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot create file \"%1\". Access is denied.").arg(path));
    }
    QCOMPARE(readFileBytes(path), QByteArray("[A]\r\nk=1\r\n"));
    QVERIFY(listedEntry(QStringLiteral("C:\\ChipsiftRO"), QStringLiteral("locked.ini")).attributes
            & FileAttribute::ReadOnly);
    ::SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
}

void TestWindowsPlatform::listingShowsWindowsAttributes_data()
{
    QTest::addColumn<quint32>("set");
    QTest::addColumn<qint32>("shown");

    QTest::newRow("hidden") << quint32(FILE_ATTRIBUTE_HIDDEN) << FileAttribute::Hidden;
    QTest::newRow("system") << quint32(FILE_ATTRIBUTE_SYSTEM) << FileAttribute::System;
    QTest::newRow("read-only and hidden") << quint32(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)
                                          << (FileAttribute::ReadOnly | FileAttribute::Hidden);
}

void TestWindowsPlatform::listingShowsWindowsAttributes()
{
    QFETCH(quint32, set);
    QFETCH(qint32, shown);

    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\ChipsiftAttr\\.plain"), "x");
    prefix.writeFile(QStringLiteral("C:\\ChipsiftAttr\\marked.txt"), "xy");
    QVERIFY(::SetFileAttributesW(L"C:\\ChipsiftAttr\\marked.txt", set));

    const DirectoryEntry marked = listedEntry(QStringLiteral("C:\\ChipsiftAttr"), QStringLiteral("marked.txt"));
    QCOMPARE(marked.attributes & 0x07, shown);
    QCOMPARE(marked.size, 2);
    // A name with a leading "." is no hidden file on Windows: only the attribute counts. Wine marks
    // such a name hidden, as its Linux files are.
    const DirectoryEntry dotted = listedEntry(QStringLiteral("C:\\ChipsiftAttr"), QStringLiteral(".plain"));
    QCOMPARE(dotted.attributes & FileAttribute::Hidden, runsUnderWine() ? FileAttribute::Hidden : 0);
    ::SetFileAttributesW(L"C:\\ChipsiftAttr\\marked.txt", FILE_ATTRIBUTE_NORMAL);
}

void TestWindowsPlatform::fileHeldOpenForWriting()
{
    TestPrefix prefix;
    const QString path = QStringLiteral("C:\\ChipsiftBusy\\lists.txt");
    prefix.writeFile(path, "a\r\n");
    const OtherHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    QVERIFY(writer.isOpen());

    // The program reads letting others read only: a writer already at work keeps it out.
    const QString busy = QStringLiteral(
            "The process cannot access the file because it is being used by another process.");
    try {
        readFileBytes(path);
        QFAIL("a file held open for writing was read");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(path, busy));
    }
    QVERIFY_THROWS_EXCEPTION(FileCreateError, writeFileBytes(path, "b\r\n"));
    QCOMPARE(prefix.readFile(path), QByteArray("a\r\n"));
}

void TestWindowsPlatform::readersShareWithReaders()
{
    TestPrefix prefix;
    const QString path = QStringLiteral("C:\\ChipsiftShared\\def.mlk");
    prefix.writeFile(path, "<LIB>x</LIB>");
    const OtherHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    QVERIFY(reader.isOpen());
    QCOMPARE(readFileBytes(path), QByteArray("<LIB>x</LIB>"));
}

// A write killed half-way through the file left a backup of the old content: the repair writes it
// back and removes it, and leaves alone what a writer still at work holds open.
void TestWindowsPlatform::killedWriteIsRepaired()
{
    TestPrefix prefix;
    const QString path = QStringLiteral("C:\\ChipsiftKilled\\list.txt");
    prefix.writeFile(path, QByteArray("new\0\0\0", 6));
    const QString backup = path + QStringLiteral(".k1LLed.chipsift-backup");
    prefix.writeFile(backup, backupBytes(path.toUtf8(), "old\r\n"));
    const QString held = path + QStringLiteral(".h3ld00.chipsift-new");
    prefix.writeFile(held, "new\r\n");
    {
        const OtherHandle writer(held, GENERIC_WRITE, 0);
        QVERIFY(writer.isOpen());
        repairFileWrites(path);
        QCOMPARE(prefix.readFile(path), QByteArray("old\r\n"));
        QVERIFY(!fileExists(backup));
        QVERIFY(fileExists(held));
    }
    repairFileWrites(path);
    QVERIFY(!fileExists(held));
}

void TestWindowsPlatform::expandFileNameAsWindows_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const bool wine = runsUnderWine();
    for (const ConformanceRow &row : readConformanceTable(QStringLiteral("fullpath.tsv"), 3)) {
        QString expected = row.cells.at(2);
        // The table is Wine's: it takes a path that starts with a single "/" to drive Z:, Windows to
        // the current drive.
        const QString &path = row.cells.at(1);
        if (!wine && path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//")))
            expected = row.cells.at(0).left(2) + expected.mid(2);
        QTest::addRow("fullpath.tsv:%d %s", row.line, qPrintable(path)) << row.cells.at(0) << path << expected;
    }
}

void TestWindowsPlatform::expandFileNameAsWindows()
{
    QFETCH(QString, current);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    if (expected.startsWith(QStringLiteral("error ")))
        QSKIP("Windows refuses the path; the program never asks for it");
    TestPrefix prefix;
    prefix.makeDir(current);
    prefix.enter(current);
    QCOMPARE(expandFileName(path), expected);
}

void TestWindowsPlatform::currentDirectoryAndExistence()
{
    TestPrefix prefix;
    prefix.writeFile(QStringLiteral("C:\\ChipsiftCwd\\Sub\\file.txt"), "x");
    setCurrentDirectory(QStringLiteral("C:\\ChipsiftCwd\\sub\\"));
    // Windows keeps the letter case the program wrote, without the trailing "\".
    QCOMPARE(currentDirectory(), QStringLiteral("C:\\ChipsiftCwd\\sub"));
    QVERIFY(fileExists(QStringLiteral("FILE.TXT")));
    QVERIFY(!directoryExists(QStringLiteral("file.txt")));
    QVERIFY(directoryExists(QStringLiteral("..\\SUB")));
    QVERIFY(!fileExists(QStringLiteral("missing.txt")));
    QCOMPARE(hostPath(QStringLiteral("file.txt")), QStringLiteral("C:\\ChipsiftCwd\\sub\\file.txt"));

    // The error code is Windows' own.
    QVERIFY_THROWS_EXCEPTION(InOutError, setCurrentDirectory(QStringLiteral("C:\\ChipsiftCwd\\missing")));
    QVERIFY_THROWS_EXCEPTION(InOutError, setCurrentDirectory(QStringLiteral("C:\\ChipsiftCwd\\Sub\\file.txt")));
    QCOMPARE(currentDirectory(), QStringLiteral("C:\\ChipsiftCwd\\sub"));
    setCurrentDirectory(QStringLiteral("C:\\"));
}

void TestWindowsPlatform::programFileIsTheRunningExe()
{
    const QString program = programFilePath();
    QVERIFY2(program.endsWith(QStringLiteral("\\tst_windowsplatform.exe"), Qt::CaseInsensitive), qPrintable(program));
    QVERIFY(fileExists(program));
    QCOMPARE(expandFileName(program), program);
}

void TestWindowsPlatform::realWindowsVersion()
{
    // GetVersionEx tells a program without a manifest naming the newer systems 6.2 on Windows 8.1 and
    // later; the real version is never below what it tells. Wine's new prefix says Windows 7 (6.1).
    OSVERSIONINFOW told{};
    told.dwOSVersionInfoSize = sizeof(told);
    QVERIFY(::GetVersionExW(&told));
    const WindowsVersion version = windowsVersion();
    QVERIFY2(std::pair(version.major, version.minor) >= std::pair(int(told.dwMajorVersion), int(told.dwMinorVersion)),
             qPrintable(QStringLiteral("%1.%2").arg(version.major).arg(version.minor)));
    QVERIFY(std::pair(version.major, version.minor) >= std::pair(6, 1));
}

QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_windowsplatform.moc"
