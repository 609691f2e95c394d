// SPDX-License-Identifier: MIT
#include "CrashPoints.h"
#include "TestPrefix.h"

#include "catalogue/CatalogueFiles.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <optional>
#include <unistd.h>

using namespace crashpoints;

namespace {

// The calls by which a write changes what is on the disk. A kill at any other call leaves the files
// as a kill at the next of these does.
const QStringList WriteCalls = {
        QStringLiteral("openat"),    QStringLiteral("write"),  QStringLiteral("pwrite64"),  QStringLiteral("fallocate"),
        QStringLiteral("ftruncate"), QStringLiteral("fsync"),  QStringLiteral("fdatasync"), QStringLiteral("fchmod"),
        QStringLiteral("fchown"),    QStringLiteral("rename"), QStringLiteral("renameat"),  QStringLiteral("renameat2"),
        QStringLiteral("link"),      QStringLiteral("linkat"), QStringLiteral("unlink"),    QStringLiteral("unlinkat"),
};

// An open that only reads changes nothing.
bool changesFiles(const QString &call, const QString &arguments)
{
    static const QRegularExpression writingOpen(QStringLiteral("O_WRONLY|O_RDWR|O_CREAT|O_TRUNC"));
    return call != QLatin1String("openat") || arguments.contains(writingOpen);
}

enum class Files { Settings, NoCatalogue, OlderCatalogue, RecordedCatalogue };

// One system call of the writes: its name, and how many calls of that name the process made up to it.
struct CrashPoint {
    QString call;
    int count;
};

const QByteArray Mark("\xEF\xBB\xBF");

QByteArray listBytes(const QStringList &names)
{
    return names.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

QByteArray recordBytes(const QString &folder)
{
    return Mark + folder.toUtf8() + "\r\n";
}

} // namespace

// Kills a process doing one path of the program's writes at each system call of those writes (strace
// injects SIGKILL there), then does what the next start does and checks that every file holds its
// old or its new content, that the catalogue is loaded only where it is right, and that nothing the
// writes made is left.
class TestCrashPoints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKillLeavesOldOrNewContent_data();
    void everyKillLeavesOldOrNewContent();

private:
    void makeOldFiles(Files files, bool linked) const;
    QList<CrashPoint> crashPointsOf(const QString &scenario) const;
    bool killedAt(const QString &scenario, const CrashPoint &point) const;
    void checkSettingsAfterStart(const QByteArray &newContent, bool linked, bool locks) const;
    void checkCatalogueAfterStart(Files files, bool linked) const;
    QStringList workEntries() const;

    QString m_strace;
    std::optional<TestPrefix> m_prefix;
};

void TestCrashPoints::initTestCase()
{
    m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (m_strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps.sh installs it): the kills cannot be injected");
    QProcess probe;
    probe.start(m_strace, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (!probe.waitForFinished() || probe.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("strace cannot trace here (no ptrace in this container?): ")
                         + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));
    // LeakSanitizer cannot work under ptrace: in a sanitizer build the traced writes would end at their
    // start. This process read its own options when it started; only the traced ones take this.
    QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions.append(sanitizerOptions.isEmpty() ? "" : ":").append("detect_leaks=0"));
}

void TestCrashPoints::everyKillLeavesOldOrNewContent_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("linked"); // each file has a second name, so it is written in place
    QTest::newRow("settings key, rename") << QStringLiteral("settings") << Files::Settings << false;
    QTest::newRow("settings key, in place") << QStringLiteral("settings") << Files::Settings << true;
    QTest::newRow("Setup's save, rename") << QStringLiteral("setup") << Files::Settings << false;
    QTest::newRow("Setup's save, in place") << QStringLiteral("setup") << Files::Settings << true;
    QTest::newRow("first renewal") << QStringLiteral("renewal") << Files::NoCatalogue << false;
    QTest::newRow("first renewal over an older version's files")
            << QStringLiteral("renewal") << Files::OlderCatalogue << false;
    QTest::newRow("renewal, in place") << QStringLiteral("renewal") << Files::RecordedCatalogue << true;
}

void TestCrashPoints::everyKillLeavesOldOrNewContent()
{
    QFETCH(QString, scenario);
    QFETCH(Files, files);
    QFETCH(bool, linked);
    m_prefix.emplace();
    QVERIFY(m_prefix->isValid());

    makeOldFiles(files, linked);
    const QList<CrashPoint> points = crashPointsOf(scenario);
    QVERIFY2(points.size() >= 8, qPrintable(QStringLiteral("only %1 calls found").arg(points.size())));
    for (const CrashPoint &point : points) {
        const QString where = QStringLiteral("%1 #%2").arg(point.call).arg(point.count);
        makeOldFiles(files, linked);
        QVERIFY2(killedAt(scenario, point), qPrintable(where + QStringLiteral(": not killed there")));
        if (files == Files::Settings)
            checkSettingsAfterStart(scenario == QLatin1String("setup") ? SetupText : NewSettings, linked,
                                    scenario == QLatin1String("settings"));
        else
            checkCatalogueAfterStart(files, linked);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after a kill at ") + where));
    }
    m_prefix.reset();
}

void TestCrashPoints::makeOldFiles(Files files, bool linked) const
{
    QDir(m_prefix->host(WorkFolder)).removeRecursively();
    QDir(m_prefix->host(QStringLiteral("C:\\Linked"))).removeRecursively();
    m_prefix->makeDir(WorkFolder);
    m_prefix->makeDir(QStringLiteral("C:\\Linked"));
    QStringList written;
    const catalogue::CataloguePaths paths = cataloguePaths();
    if (files == Files::Settings) {
        m_prefix->writeFile(SettingsFile, OldSettings);
        written = {SettingsFile};
    } else if (files != Files::NoCatalogue) {
        m_prefix->writeFile(paths.mcus, listBytes(OldMcus));
        m_prefix->writeFile(paths.libraries, listBytes(OldLibraries));
        written = {paths.mcus, paths.libraries};
        if (files == Files::RecordedCatalogue) {
            m_prefix->writeFile(paths.source, recordBytes(OldDefsFolder));
            written.append(paths.source);
        }
    }
    if (!linked)
        return;
    for (const QString &file : std::as_const(written)) {
        const QString other = m_prefix->host(QStringLiteral("C:\\Linked\\") + file.section(u'\\', -1));
        QVERIFY(::link(QFile::encodeName(m_prefix->host(file)).constData(), QFile::encodeName(other).constData()) == 0);
    }
}

// The calls between the markers in a trace of the writes run to their end.
QList<CrashPoint> TestCrashPoints::crashPointsOf(const QString &scenario) const
{
    const QString trace = m_prefix->prefixPath() + QStringLiteral("/trace");
    QProcess run;
    run.start(m_strace,
              {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
               QStringLiteral("trace=access,") + WriteCalls.join(u','), QStringLiteral(CRASHPOINT_WRITES), scenario});
    if (!run.waitForFinished() || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        qWarning("%s", run.readAllStandardError().constData());
        return {};
    }
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral(R"(^(\d+) +(\w+)\((.*)$)"));
    QList<CrashPoint> points;
    QHash<QString, int> counts;
    QString mainProcess;
    bool writing = false;
    while (!file.atEnd()) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readLine()));
        if (!match.hasMatch())
            continue;
        if (mainProcess.isEmpty())
            mainProcess = match.captured(1);
        if (match.captured(1) != mainProcess)
            continue;
        const QString call = match.captured(2);
        if (call == QLatin1String("access")) {
            if (match.captured(3).startsWith(u'"' + QLatin1String(BeginMarker) + u'"'))
                writing = true;
            else if (match.captured(3).startsWith(u'"' + QLatin1String(EndMarker) + u'"'))
                writing = false;
            continue;
        }
        const int count = ++counts[call];
        if (writing && changesFiles(call, match.captured(3)))
            points.append({call, count});
    }
    return points;
}

bool TestCrashPoints::killedAt(const QString &scenario, const CrashPoint &point) const
{
    QProcess run;
    run.start(m_strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                         QStringLiteral("-e"), QStringLiteral("trace=") + point.call, QStringLiteral("-e"),
                         QStringLiteral("inject=%1:signal=KILL:when=%2").arg(point.call).arg(point.count),
                         QStringLiteral(CRASHPOINT_WRITES), scenario});
    // strace ends by the signal that ended the writes.
    return run.waitForFinished() && (run.exitStatus() == QProcess::CrashExit || run.exitCode() == 128 + SIGKILL);
}

QStringList TestCrashPoints::workEntries() const
{
    return QDir(m_prefix->host(WorkFolder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestCrashPoints::checkSettingsAfterStart(const QByteArray &newContent, bool linked, bool locks) const
{
    platform::repairFileWrites(SettingsFile);
    const QByteArray content = m_prefix->readFile(SettingsFile);
    QVERIFY2(content == OldSettings || content == newContent, content.toPercentEncoding().constData());
    if (linked)
        QCOMPARE(m_prefix->readFile(QStringLiteral("C:\\Linked\\Chipsift.ini")), content);
    QStringList expected = {QStringLiteral("Chipsift.ini")};
    const QString lock = WorkFolder + QStringLiteral("\\Chipsift.ini.lock");
    const bool locked = locks && platform::fileExists(lock);
    if (locked)
        expected.append(QStringLiteral("Chipsift.ini.lock"));
    QCOMPARE(workEntries(), expected);
    // A lock killed before it named its process is taken over only once it is stale (seconds), as
    // the lock's own tests show; the change had not begun.
    if (locked && m_prefix->readFile(lock).isEmpty()) {
        QCOMPARE(content, OldSettings);
        return;
    }
    // The next write takes over the lock that the killed one left, and keeps every key.
    platform::IniFile(SettingsFile)
            .writeString(QStringLiteral("TypeSelection"), QStringLiteral("Caption"), QStringLiteral("mC - PIC"));
    QCOMPARE(m_prefix->readFile(SettingsFile), content + "Caption=mC - PIC\r\n");
    QCOMPARE(workEntries(), QStringList({QStringLiteral("Chipsift.ini")}));
}

void TestCrashPoints::checkCatalogueAfterStart(Files files, bool linked) const
{
    const catalogue::CataloguePaths paths = cataloguePaths();
    catalogue::repairCatalogues(WorkFolder);
    const bool hadLists = files != Files::NoCatalogue;
    const auto readOrNone = [this](const QString &path) {
        return platform::fileExists(path) ? std::optional<QByteArray>(m_prefix->readFile(path)) : std::nullopt;
    };
    const std::optional<QByteArray> mcus = readOrNone(paths.mcus);
    const std::optional<QByteArray> libraries = readOrNone(paths.libraries);
    const std::optional<QByteArray> record = readOrNone(paths.source);
    const auto oldOrNew = [hadLists](const std::optional<QByteArray> &content, const QByteArray &old,
                                     const QByteArray &made) {
        return content ? (hadLists && *content == old) || *content == made : !hadLists;
    };
    QVERIFY(oldOrNew(mcus, listBytes(OldMcus), listBytes(NewMcus)));
    QVERIFY(oldOrNew(libraries, listBytes(OldLibraries), listBytes(NewLibraries)));
    const bool recorded = files == Files::RecordedCatalogue;
    QVERIFY(!record || *record == Mark || *record == recordBytes(NewDefsFolder)
            || (recorded && *record == recordBytes(OldDefsFolder)));
    QVERIFY(record || !recorded);

    // Loaded only as the finished renewal's lists, or without a record as the older version's own.
    catalogue::CatalogueStore store;
    if (catalogue::catalogueMadeFrom(paths, NewDefsFolder)) {
        QVERIFY(record || files == Files::OlderCatalogue);
        QCOMPARE(store.loadMcus(paths.mcus), record ? NewMcus : OldMcus);
        QCOMPARE(store.loadLibraries(paths.libraries), record ? NewLibraries : OldLibraries);
    }
    if (catalogue::catalogueMadeFrom(paths, OldDefsFolder)) {
        QVERIFY(hadLists);
        QCOMPARE(store.loadMcus(paths.mcus), OldMcus);
        QCOMPARE(store.loadLibraries(paths.libraries), OldLibraries);
    }
    for (const QString &name : workEntries())
        QVERIFY2(name.endsWith(QLatin1String(".txt")), qPrintable(name));
    if (linked) {
        for (const QString &path : {paths.mcus, paths.libraries, paths.source})
            QCOMPARE(readOrNone(QStringLiteral("C:\\Linked\\") + path.section(u'\\', -1)), readOrNone(path));
    }
}

QTEST_GUILESS_MAIN(TestCrashPoints)
#include "tst_crashpoints.moc"
