// SPDX-License-Identifier: MIT
#include "settings/CompilerTypes.h"
#include "settings/SavedSets.h"
#include "settings/Settings.h"
#include "settings/SimpleIniFile.h"
#include "settings/WindowChoices.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

#include "TestPrefix.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <optional>

using namespace settings;

// The settings file sits beside the test program, so every test starts and ends without it.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // settingsFilePath() gives the settings file's path in Windows form, and platform::hostPath
    // converts it so QFile and QDir here can reach the same file on the host.
    QString settingsHostPath() const { return platform::hostPath(settingsFilePath()); }
    void removeSettingsFile() const
    {
        QFile::remove(settingsHostPath());
        // refusedWriteNamesTheSettingsFile puts a directory where the file belongs, so this
        // removal is needed as well as the file's, or later tests would inherit the directory.
        QDir(settingsHostPath()).removeRecursively();
    }
    void writeSettingsFile(const QByteArray &bytes) const
    {
        QFile file(settingsHostPath());
        // Truncate makes the new bytes replace any earlier, longer content entirely; if the open
        // fails, QVERIFY records the failure and returns from this helper.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray settingsFileBytes() const
    {
        QFile file(settingsHostPath());
        // A file that is missing or cannot be opened reads as an empty array, so "no file"
        // compares equal to empty bytes, as readAsCompletedWritesNothing expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds the exact bytes that completion is expected to write: one section per family, each
    // listing its types' keys in index order, then the selection, all with CRLF line endings.
    static QByteArray fullFile(const DefsDirArray &dirs, const QByteArray &selection)
    {
        QByteArray bytes;
        // The section order here is also the order in which completion is expected to append
        // missing sections.
        for (const char *section : {"PIC", "dsPIC", "PIC32"}) {
            bytes += QByteArray("[") + section + "]\r\n";
            for (int i = 0; i < TypeCount; ++i) {
                if (settingsSectionOf(i) == QLatin1String(section))
                    bytes += settingsKeyOf(i).toLatin1() + '=' + dirs[i].toLatin1() + "\r\n";
            }
        }
        // The selection is pasted in raw, so callers can add lines after Value; for example,
        // "5\r\nCaption=mC - PIC32" yields a Value line and a Caption line.
        return bytes + "[TypeSelection]\r\nValue=" + selection + "\r\n";
    }

    // Held in an optional so each test gets a fresh prefix: init emplaces one and cleanup destroys
    // it.
    std::optional<TestPrefix> m_prefix;
    // Serves only as the output array that readSettingsAsCompleted requires in savedSets.
    DefsDirArray m_dirs;

private slots:
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        // Fixes the Windows version at 10.0 in every test, so any code that consults it does not
        // depend on the host.
        platform::setWindowsVersion({10, 0});
        removeSettingsFile();
    }
    void cleanup()
    {
        // The file is removed before the prefix is dropped, in the reverse of init's order.
        removeSettingsFile();
        m_prefix.reset();
    }

    // The checked entries agree with a layout in blocks of three: the caption's prefix (mP, mB,
    // mC) picks the block and the family (PIC, dsPIC, PIC32) picks the place within it, so index 7
    // is 3×2+1, the mC dsPIC entry.
    void tables()
    {
        QCOMPARE(TypeCaptions[0], QStringLiteral("mP - PIC"));
        QCOMPARE(TypeCaptions[4], QStringLiteral("mB - dsPIC"));
        QCOMPARE(TypeCaptions[8], QStringLiteral("mC - PIC32"));
        QCOMPARE(DefaultDefsDirsPublic[7],
                 QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika\\mikroC PRO for dsPIC\\Defs"));
        QCOMPARE(DefaultDefsDirsProgramFiles[2],
                 QStringLiteral("C:\\Program Files\\MikroElektronika\\mikroPascal PRO for PIC32\\Defs"));
        QCOMPARE(DefaultDefsDirsProgramFiles[3],
                 QStringLiteral("C:\\Program Files\\MikroElektronika\\mikroBasic PRO for PIC\\Defs"));
        // defaultDefsDirs returns a reference to one of the two tables, so the addresses are
        // compared: 6.0 selects the Public table and 5.1 selects the Program Files table.
        QCOMPARE(&defaultDefsDirs({6, 0}), &DefaultDefsDirsPublic);
        QCOMPARE(&defaultDefsDirs({5, 1}), &DefaultDefsDirsProgramFiles);
    }

    void installedTypes_data()
    {
        QTest::addColumn<QStringList>("made"); // folders made on C:, and a file named "<Defs>" as a file
        QTest::addColumn<QList<int>>("expected");
        const QString pic = DefaultDefsDirsPublic[6];
        const QString dsPic = DefaultDefsDirsPublic[1];
        QTest::newRow("none") << QStringList() << QList<int>();
        // Folders are made for index 6 and then index 1, but the result lists 1 and then 6, so
        // installedTypes reports types in table order, not in the order the folders were found.
        QTest::newRow("two, in table order") << QStringList{pic, dsPic} << QList<int>{1, 6};
        QTest::newRow("letter case of the folders differs") << QStringList{QStringLiteral(
                "C:\\users\\public\\documents\\mikroelektronika\\MIKROC PRO FOR PIC\\defs")}
                                                            << QList<int>{6};
        // A plain file named Defs does not count as an installed type, and neither does the
        // compiler's folder without Defs (next row); only a Defs directory counts.
        QTest::newRow("Defs is a file") << QStringList{QStringLiteral("file:") + pic} << QList<int>();
        QTest::newRow("only the compiler's folder") << QStringList{platform::directoryPart(pic)} << QList<int>();
    }
    void installedTypes()
    {
        QFETCH(QStringList, made);
        QFETCH(QList<int>, expected);
        for (const QString &path : made) {
            // mid(5) drops the five characters of "file:", leaving the path of the file to write.
            if (path.startsWith(QLatin1String("file:")))
                m_prefix->writeFile(path.mid(5), "x");
            else
                m_prefix->makeDir(path);
        }
        // The leading :: calls the free function rather than this slot of the same name.
        QCOMPARE(::installedTypes(DefaultDefsDirsPublic), expected);
        // Only Public folders were made, so the Program Files table must find no type in any row.
        QCOMPARE(::installedTypes(DefaultDefsDirsProgramFiles), QList<int>());
    }

    void defsDirOfType_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // Matching is exact and case-sensitive: a differing letter, a trailing blank or an empty
        // caption gives an empty string instead of a folder.
        QTest::newRow("exact") << "mP - PIC32"
                               << "dir2";
        QTest::newRow("last") << "mC - PIC32"
                              << "dir8";
        QTest::newRow("letter case differs") << "mp - PIC32"
                                             << "";
        QTest::newRow("trailing blank") << "mP - PIC32 "
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void defsDirOfType()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        DefsDirArray dirs;
        // Each entry is named after its index, so the returned string shows which index the
        // caption matched; for example, "mP - PIC32" gives dir2.
        for (int i = 0; i < TypeCount; ++i)
            dirs[i] = QStringLiteral("dir%1").arg(i);
        QCOMPARE(DefsDirOfType(dirs, caption), expected);
    }

    void settingsPathReplacesOrAppendsExtension()
    {
        const QString program = platform::programFilePath();
        const QString path = settingsFilePath();
        QVERIFY(path.endsWith(QLatin1String(".ini")));
        // The test program's name has no dot but Windows' ".exe": ".ini" replaces that, or is appended.
        QString stem = program;
        if (stem.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            stem.chop(4);
        // This guards the assumption that the stem has no dot of its own; with one, replacing the
        // extension and appending one would give different paths, and the comparison below would
        // not test the rule.
        QVERIFY(!platform::fileNamePart(stem).contains(QLatin1Char('.')));
        QCOMPARE(path, stem + QStringLiteral(".ini"));
    }

    void simpleIniFileName()
    {
        // A non-empty name is kept exactly as given.
        QCOMPARE(TSimpleIniFile(QStringLiteral("C:\\x\\given.cfg")).FFileName, QStringLiteral("C:\\x\\given.cfg"));

        const QString oldDirectory = platform::currentDirectory();
        m_prefix->makeDir(QStringLiteral("C:\\work"));
        platform::setCurrentDirectory(QStringLiteral("C:\\work"));
        QString programName = platform::fileNamePart(platform::programFilePath());
        if (programName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            programName.chop(4);
        // With an empty name, the file is placed in the current directory and named after the
        // program with ".ini".
        const TSimpleIniFile inDirectory{QString()};
        QCOMPARE(inDirectory.FFileName, QStringLiteral("C:\\work\\") + programName + QStringLiteral(".ini"));
        QCOMPARE(inDirectory.fileName(), inDirectory.FFileName);

        platform::setCurrentDirectory(QStringLiteral("C:\\"));
        const QString atRoot = TSimpleIniFile(QString()).FFileName;
        platform::setCurrentDirectory(oldDirectory);
        // At the drive root, the result has a single backslash between "C:" and the name, not two.
        QCOMPARE(atRoot, QStringLiteral("C:\\") + programName + QStringLiteral(".ini"));
    }

    void completionFromNothing_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<bool>("publicDirs");
        QTest::newRow("Windows 10") << 10 << true;
        QTest::newRow("Windows 6.0") << 6 << true;
        // Major versions 10 and 6 both map to the Public table and major version 5 to Program
        // Files; the minor version is 0 in every row.
        QTest::newRow("Windows XP") << 5 << false;
    }
    void completionFromNothing()
    {
        QFETCH(int, major);
        QFETCH(bool, publicDirs);
        const DefsDirArray &defaults = defaultDefsDirs({major, 0});
        QCOMPARE(&defaults, publicDirs ? &DefaultDefsDirsPublic : &DefaultDefsDirsProgramFiles);
        completeSettings(defaults);
        // With no file at all, completion writes every section in full, with selection 0.
        QCOMPARE(settingsFileBytes(), fullFile(defaults, "0"));

        DefsDirArray read;
        // Pre-filling with "stale" proves that readSettings overwrites every entry instead of
        // skipping some.
        read.fill(QStringLiteral("stale"));
        QCOMPARE(readSettings(read).position, 0);
        QCOMPARE(read, defaults);
    }

    void completionOfCompleteFileChangesNothing()
    {
        DefsDirArray dirs;
        for (int i = 0; i < TypeCount; ++i)
            dirs[i] = QStringLiteral("D:\\own%1").arg(i);
        // The comment line and the unknown [Other] section surround the known sections, so an
        // unchanged result shows that completion keeps unrelated lines.
        const QByteArray bytes = "; kept\r\n" + fullFile(dirs, "2") + "[Other]\r\nx=1\r\n";
        writeSettingsFile(bytes);
        completeSettings(DefaultDefsDirsPublic);
        QCOMPARE(settingsFileBytes(), bytes);
        DefsDirArray read;
        QCOMPARE(readSettings(read).position, 2);
        QCOMPARE(read, dirs);
    }

    void completionOfSelectionOnlyFile()
    {
        writeSettingsFile("[TypeSelection]\r\nValue=3\r\n");
        completeSettings(DefaultDefsDirsPublic);
        QByteArray expected = "[TypeSelection]\r\nValue=3\r\n";
        const QByteArray full = fullFile(DefaultDefsDirsPublic, "0");
        // The part of fullFile before [TypeSelection] is the directory sections alone; they are
        // expected to be appended after the existing selection, which keeps its value 3.
        expected += full.left(full.indexOf("[TypeSelection]"));
        QCOMPARE(settingsFileBytes(), expected);
        DefsDirArray read;
        QCOMPARE(readSettings(read).position, 3);
        QCOMPARE(read, DefaultDefsDirsPublic);
    }

    // A NUL is a character of its line: the sections after it are read and kept through every write.
    void lineWithNulKeepsWhatFollows()
    {
        DefsDirArray dirs;
        for (int i = 0; i < TypeCount; ++i)
            dirs[i] = QStringLiteral("D:\\own%1").arg(i);
        const QByteArray notes = "[Notes]\r\nnote=a" + QByteArray(1, '\0') + "b\r\n";
        writeSettingsFile(notes + fullFile(dirs, "2"));
        completeSettings(DefaultDefsDirsPublic);
        storeSelection(4, QStringLiteral("mB - PIC"));
        // storeSelection rewrites Value in place and puts a Caption line right after it, and the
        // NUL line earlier in the file survives unchanged.
        QCOMPARE(settingsFileBytes(), notes + fullFile(dirs, "4\r\nCaption=mB - PIC"));
        DefsDirArray read;
        QCOMPARE(readSettings(read).position, 4);
        QCOMPARE(read, dirs);
    }

    // Without a mark the file is ANSI, so UTF-16 text holds no keys; the defaults follow its bytes.
    void utf16WithoutMarkKeptAndCompletedAfterIt()
    {
        QByteArray bytes;
        for (const QChar c : QString::fromLatin1(fullFile(DefaultDefsDirsProgramFiles, "2"))) {
            // Each character is written as its low byte followed by its high byte, giving UTF-16LE
            // without a byte-order mark.
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        writeSettingsFile(bytes);
        completeSettings(DefaultDefsDirsPublic);
        // The encoded bytes end with the NUL that follows the final LF, which leaves an
        // unterminated last line; the expected output ends that line with CRLF before appending
        // the sections.
        QCOMPARE(settingsFileBytes(), bytes + "\r\n" + fullFile(DefaultDefsDirsPublic, "0"));
        DefsDirArray read;
        // None of the UTF-16 lines parses as a key, so both the position and every folder come
        // from the defaults.
        QCOMPARE(readSettings(read).position, 0);
        QCOMPARE(read, DefaultDefsDirsPublic);
    }

    void namesInAnotherCaseAndEmptyValues()
    {
        // Section and key names are written in other letter cases, MP has an empty value, and mb's
        // value has blanks and quotes around it.
        writeSettingsFile("[pic]\r\nMP=\r\nmb = \"Q:\\quoted\" \r\n[TYPESELECTION]\r\nvalue=1\r\n");
        completeSettings(DefaultDefsDirsPublic);
        const QByteArray after = settingsFileBytes();
        // The existing [pic] section counts as PIC's, so the missing mC key is added right after
        // that section's last line.
        QVERIFY2(after.startsWith("[pic]\r\nMP=\r\nmb = \"Q:\\quoted\" \r\nmC="), after.constData());
        QCOMPARE(after.count("mP="), 2); // dsPIC and PIC32 only: PIC's is present, empty
        // No second PIC section and no second Value line are written, since [pic] and value=1
        // already match case-insensitively.
        QCOMPARE(after.count("[PIC]"), 0);
        QCOMPARE(after.count("Value="), 0);

        DefsDirArray read;
        QCOMPARE(readSettings(read).position, 1);
        // A key that is present but empty stays empty; defaults fill only keys that are absent.
        QCOMPARE(read[0], QString());
        // The surrounding blanks and the quotes are both removed from the value that is read.
        QCOMPARE(read[3], QStringLiteral("Q:\\quoted"));
        // Index 6 (mC in PIC) and index 1 (mP in dsPIC) were absent, so they read as the defaults
        // that completion added.
        QCOMPARE(read[6], DefaultDefsDirsPublic[6]);
        QCOMPARE(read[1], DefaultDefsDirsPublic[1]);
    }

    void readBackWithoutFile()
    {
        DefsDirArray read;
        read.fill(QStringLiteral("stale"));
        QCOMPARE(readSettings(read).position, 0);
        // With no file, every entry is cleared to empty rather than set to the defaults, and the
        // position is 0.
        for (const QString &dir : read)
            QCOMPARE(dir, QString());
    }

    // Reading without completing gives what completion and read-back give, and leaves the file (or
    // its absence) as it was.
    void readAsCompletedWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("selection only") << QByteArray("[TypeSelection]\r\nValue=3\r\n");
        QTest::newRow("other case, empty and quoted values")
                << QByteArray("[pic]\r\nMP=\r\nmb = \"Q:\\quoted\" \r\n[TYPESELECTION]\r\nvalue=1\r\n");
        QTest::newRow("directories only") << QByteArray("[dsPIC]\r\nmC=D:\\dspic\r\n");
        QTest::newRow("selection not a number") << QByteArray("[TypeSelection]\r\nValue=x\r\n");
    }
    void readAsCompletedWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            writeSettingsFile(bytes);
        DefsDirArray asCompleted;
        // readSettingsAsCompleted reads a file at the given path as if completion had run with the
        // given defaults.
        const SavedSelection selection = readSettingsAsCompleted(settingsFilePath(), DefaultDefsDirsPublic,
                                                                 asCompleted);
        // Both checks together show that the read neither created a missing file nor changed an
        // existing one.
        QCOMPARE(QFile::exists(settingsHostPath()), !bytes.isEmpty());
        QCOMPARE(settingsFileBytes(), bytes);

        // The real completion and read-back run afterwards, giving the reference result that both
        // the selection and the folders must equal.
        completeSettings(DefaultDefsDirsPublic);
        DefsDirArray readBack;
        QCOMPARE(selection.position, readSettings(readBack).position);
        QCOMPARE(asCompleted, readBack);
    }

    void savedSelection_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("4") << 4;
        // Surrounding blanks, a sign, and a hex prefix (0x, 0X or $) are accepted; a prefix with
        // no digits, text after the number, or no number at all gives 0.
        QTest::newRow("blanks around") << QByteArray("  7 ") << 7;
        QTest::newRow("negative") << QByteArray("-2") << -2;
        QTest::newRow("plus sign") << QByteArray("+5") << 5;
        QTest::newRow("0x") << QByteArray("0x1F") << 31;
        QTest::newRow("0X") << QByteArray("0X1f") << 31;
        QTest::newRow("dollar") << QByteArray("$1F") << 31;
        QTest::newRow("0x alone") << QByteArray("0x") << 0;
        QTest::newRow("garbage") << QByteArray("abc") << 0;
        QTest::newRow("number then text") << QByteArray("3a") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
    }
    void savedSelection()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        writeSettingsFile("[TypeSelection]\r\nValue=" + value + "\r\n");
        DefsDirArray read;
        QCOMPARE(readSettings(read).position, expected);
    }

    void storeSelectionWritesDecimal()
    {
        completeSettings(DefaultDefsDirsPublic);
        storeSelection(5, QStringLiteral("mC - PIC32"));
        QCOMPARE(settingsFileBytes(), fullFile(DefaultDefsDirsPublic, "5\r\nCaption=mC - PIC32"));
        // A negative position is also stored, and both it and the caption read back unchanged.
        storeSelection(-1, QStringLiteral("mP - PIC"));
        DefsDirArray read;
        const SavedSelection saved = readSettings(read);
        QCOMPARE(saved.position, -1);
        QCOMPARE(saved.caption, QStringLiteral("mP - PIC"));
    }

    // The saved caption chooses among the listed types when it is one of them; the position serves
    // files without a caption and a caption whose type is no longer listed.
    void positionToSelect_data()
    {
        QTest::addColumn<QByteArray>("selection");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("expected");
        const QStringList listed{"mB - PIC", "mC - PIC", "mC - PIC32"};
        // The caption wins over the position: mC - PIC is listed at 1 even though Value says 0.
        QTest::newRow("a compiler installed before the saved one")
                << QByteArray("Value=0\r\nCaption=mC - PIC") << listed << 1;
        QTest::newRow("caption and position agree") << QByteArray("Value=2\r\nCaption=mC - PIC32") << listed << 2;
        QTest::newRow("no caption: position, as in older files") << QByteArray("Value=1") << listed << 1;
        QTest::newRow("caption no longer listed") << QByteArray("Value=2\r\nCaption=mP - dsPIC") << listed << 2;
        // Caption matching is case-sensitive: "mc - pic" matches nothing, so the position, 0, is
        // used.
        QTest::newRow("caption in another letter case") << QByteArray("Value=0\r\nCaption=mc - pic") << listed << 0;
        QTest::newRow("empty caption") << QByteArray("Value=2\r\nCaption=") << listed << 2;
        // Value 7 lies past the list's end, but the listed caption still selects 0.
        QTest::newRow("position past the end, caption listed")
                << QByteArray("Value=7\r\nCaption=mB - PIC") << listed << 0;
        // With an empty list, the saved position is returned as it is, even though no entry exists
        // there.
        QTest::newRow("nothing listed") << QByteArray("Value=3\r\nCaption=mC - PIC") << QStringList() << 3;
    }
    void positionToSelect()
    {
        QFETCH(QByteArray, selection);
        QFETCH(QStringList, listed);
        QFETCH(int, expected);
        writeSettingsFile("[TypeSelection]\r\n" + selection + "\r\n");
        DefsDirArray read;
        QCOMPARE(::positionToSelect(readSettings(read), listed), expected);
        // Both the plain read and the completed read must lead to the same choice.
        QCOMPARE(::positionToSelect(readSettingsAsCompleted(settingsFilePath(), DefaultDefsDirsPublic, read), listed),
                 expected);
    }

    // A Defs folder that begins with "/" is a host path: it names that folder from whatever drive
    // is current. Windows paths keep Windows' rules.
    void hostPathValues_data()
    {
        // The <C> placeholder is replaced with the prefix's host folder for drive C before the
        // value is written.
        QTest::addColumn<QString>("value"); // <C> is drive_c's host path
        QTest::addColumn<QString>("expected");
        QTest::newRow("host path inside drive C") << "<C>/Elsewhere/Defs"
                                                  << "C:\\Elsewhere\\Defs";
        QTest::newRow("host path with . and ..") << "<C>/Elsewhere/./x/../Defs"
                                                 << "C:\\Elsewhere\\Defs";
        QTest::newRow("host path outside the prefix") << "/tmp"
                                                      << "Z:\\tmp";
        QTest::newRow("host root") << "/"
                                   << "Z:\\";
        QTest::newRow("Windows path") << "D:\\Defs"
                                      << "D:\\Defs";
        // Windows-form values, including root-relative and relative ones, are returned exactly as
        // written and are not resolved against C:\Start.
        QTest::newRow("Windows path from the root of the current drive") << "\\Defs"
                                                                         << "\\Defs";
        QTest::newRow("relative Windows path") << "Defs"
                                               << "Defs";
        QTest::newRow("empty") << ""
                               << "";
    }
    void hostPathValues()
    {
#ifdef Q_OS_WIN
        QSKIP("Linux's: a value beginning with \"/\" is a host path there; on Windows every value is a Windows path");
#endif
        QFETCH(QString, value);
        QFETCH(QString, expected);
        value.replace(QStringLiteral("<C>"), m_prefix->driveC());
        writeSettingsFile("[dsPIC]\r\nmB=" + value.toUtf8() + "\r\n");
        // This makes C: the current drive, with C:\Start as the current directory.
        m_prefix->enter(QStringLiteral("C:\\Start"));
        DefsDirArray read;
        readSettings(read);
        // Index 4 is the mB key in the dsPIC section, the only key this file sets.
        QCOMPARE(read[4], expected);
        readSettingsAsCompleted(settingsFilePath(), DefaultDefsDirsPublic, read);
        QCOMPARE(read[4], expected);
    }

    void refusedWriteNamesTheSettingsFile()
    {
        // A directory in the settings file's place cannot be replaced by the file.
        QVERIFY(QDir().mkpath(settingsHostPath()));
        // The message names the file's Windows-form path, not the host path that the directory was
        // made at.
        const QString expected = QStringLiteral("Unable to write to ") + settingsFilePath();
        try {
            completeSettings(DefaultDefsDirsPublic);
            // This is reached only if completeSettings returns without throwing.
            QFAIL("completion wrote over a directory");
        } catch (const platform::IniWriteError &error) {
            QCOMPARE(error.message(), expected);
        }
        try {
            storeSelection(1, QStringLiteral("mP - PIC"));
            QFAIL("storing the selection wrote over a directory");
        } catch (const platform::IniWriteError &error) {
            QCOMPARE(error.message(), expected);
        }
    }

    // Saved sets are plain lines of a section of their own, read back as written, whoever wrote them.
    void savedSets()
    {
        // The file has duplicate names in another case, a comment line, an empty value, and items
        // with blanks and empty entries between commas.
        writeSettingsFile("[TypeSelection]\r\nValue=1\r\n[Saved Sets]\r\nmotor= ADC , PWM|pwm2 ,, UART \r\n"
                          "MOTOR=shadowed\r\n; a note\r\nempty=\r\n");
        // Names are listed in file order; a later duplicate that differs only in case is left out.
        QCOMPARE(savedSetNames(), QStringList({"motor", "empty"}));
        // The lookup ignores case, so the first "motor" line answers; items are trimmed, empty
        // items are dropped, and "|" stays inside an item.
        QCOMPARE(readSavedSet(settingsFilePath(), QStringLiteral("Motor")), QStringList({"ADC", "PWM|pwm2", "UART"}));
        QCOMPARE(readSavedSet(settingsFilePath(), QStringLiteral("empty")), QStringList());
        // A missing name gives nullopt, while "empty=" gives an empty list.
        QCOMPARE(readSavedSet(settingsFilePath(), QStringLiteral("none")), std::nullopt);

        storeSavedSet(QStringLiteral("Bus"), {"CAN", "UART|UART_Remappable"});
        storeSavedSet(QStringLiteral("motor"), {"ADC"});
        QCOMPARE(settingsFileBytes(),
                 QByteArray("[TypeSelection]\r\nValue=1\r\n[Saved Sets]\r\nmotor=ADC\r\n"
                            "MOTOR=shadowed\r\n; a note\r\nempty=\r\nBus=CAN,UART|UART_Remappable\r\n"));
        QCOMPARE(readSavedSet(settingsFilePath(), QStringLiteral("bus")), QStringList({"CAN", "UART|UART_Remappable"}));
        // Writing sets does not disturb the selection stored in another section.
        QCOMPARE(readSettingsAsCompleted(settingsFilePath(), DefaultDefsDirsPublic, m_dirs).position, 1);
    }

    void savedSetNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Blanks inside a name are allowed; a name that is empty, blank, ends in a blank, contains
        // = or a line break, or starts with [ or ; is refused.
        QTest::newRow("plain") << QStringLiteral("Motor control") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("  ") << false;
        QTest::newRow("blank at the end") << QStringLiteral("Motor ") << false;
        QTest::newRow("equals sign") << QStringLiteral("a=b") << false;
        QTest::newRow("section bracket") << QStringLiteral("[a") << false;
        QTest::newRow("comment") << QStringLiteral(";a") << false;
        QTest::newRow("line break") << QStringLiteral("a\nb") << false;
    }
    void savedSetNameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // An empty problem text means the name is accepted.
        QCOMPARE(savedSetNameProblem(name).isEmpty(), accepted);
    }

    void showCountsChoice()
    {
        // With no file, readShowCounts gives false.
        QCOMPARE(readShowCounts(), false);
        storeShowCounts(true);
        QCOMPARE(readShowCounts(), true);
        // true is stored as 1 in its own Tools section.
        QVERIFY(settingsFileBytes().contains("[Tools]\r\nShowCounts=1\r\n"));
        storeShowCounts(false);
        QCOMPARE(readShowCounts(), false);
    }
};

// The GUI-less main runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
