// SPDX-License-Identifier: MIT
#include "QueryRun.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"
#ifdef Q_OS_WIN
#include "RunsUnderWine.h"
#endif

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// chipsift-query run as a process on a prefix with two compilers: mikroC PRO for PIC (four MCUs)
// and mikroC PRO for dsPIC (three), their default Defs folders, and a settings file of the test's own.
class TestQuery : public QObject {
    Q_OBJECT

private:
    // Each test function gets a fresh fake prefix: init emplaces it and cleanup resets it. No
    // state carries over from one function or data row to the next, so a row may overwrite
    // definition files or remove the compilers' folder freely.
    std::optional<TestPrefix> m_prefix;
    // Holds the test's own settings file and any extra files a test makes beside it. It is
    // emplaced together with m_prefix and reset before it in cleanup.
    std::optional<QTemporaryDir> m_dir;

    // Both helpers are static and need no prefix. That lets the _data functions use them too,
    // since QtTest calls those before init runs for the row. publicDefsDir yields a Windows path,
    // which is why callers join file names with a backslash.
    static QString picDefs() { return publicDefsDir(QStringLiteral("mikroC PRO for PIC")); }
    static QString dspicDefs() { return publicDefsDir(QStringLiteral("mikroC PRO for dsPIC")); }
    // This is only valid between init and cleanup, because m_dir is empty outside them. It is the
    // same file that writeSettings fills and that query passes with --settings.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("Chipsift.ini")); }
    // The host path the query names for a Windows path on C:: the prefix's folder on Linux, the
    // Windows path itself on Windows.
    QString reportedPath(const QString &windowsPath) const
    {
#ifdef Q_OS_WIN
        // On Windows the program names folders with backslashes, so the host path is converted
        // before it is compared with the program's output.
        return QDir::toNativeSeparators(m_prefix->host(windowsPath));
#else
        // On Linux the prefix's host path, with forward slashes, is what the program prints for a
        // folder on C:.
        return m_prefix->host(windowsPath);
#endif
    }
    // Takes every default Defs folder away with the compilers' folder. Never all of C:\Users: it holds
    // the user profiles too, whose folders Wine links to the host's home.
    bool removeCompilers() const
    {
        // Both picDefs and dspicDefs lie under this folder, so one removal leaves no type with a
        // Defs folder. The result of removeRecursively is returned so that callers can wrap the
        // call in QVERIFY.
        return QDir(m_prefix->host(QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika")))
                .removeRecursively();
    }

    void writeDefinition(const QString &defsDir, const QString &mcu, const QStringList &libraries) const
    {
        // The MCU name is the file's base name. The library list goes in as given, duplicates
        // included, so that show can be checked for keeping them, as the P18F452 row does with its
        // two ADC entries.
        m_prefix->writeFile(defsDir + QLatin1Char('\\') + mcu + QStringLiteral(".mlk"), definitionFile(libraries));
    }
    // Truncating makes each call replace the whole file. A test that writes settings therefore
    // drops init's empty file instead of appending to it.
    void writeSettings(const QByteArray &bytes) const
    {
        QFile file(settingsPath());
        // On failure, QVERIFY records the test as failed and returns from this helper only.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The test's settings file always, so the build folder's own never counts.
    QueryRun query(const QStringList &arguments) const
    {
        // --settings is appended after the test's arguments, so every run through this helper
        // reads the file in m_dir and never a Chipsift.ini that lies beside the built program.
        return runProgram(QStringLiteral(CHIPSIFT_QUERY), arguments + QStringList{"--settings", settingsPath()});
    }
    // Turns the query's JSON output into rows shaped like the CSV records, so formats() can
    // compare both against one table. When the text is not a JSON array, it returns a single row
    // that holds the parser's message, which then fails the comparison with a readable reason.
    static QList<QStringList> jsonRows(const QByteArray &json, const QStringList &fields)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return {{QStringLiteral("not a JSON array: ") + error.errorString()}};
        QList<QStringList> rows;
        for (const QJsonValue &value : document.array()) {
            const QJsonObject object = value.toObject();
            QStringList row;
            QStringList sortedFields = fields;
            sortedFields.sort();
            // QJsonObject lists its keys sorted, so the wanted names are sorted the same way
            // before comparing. For fields type, mcu, missing that gives mcu, missing, type. An
            // extra or absent key puts a leading "fields:" entry into the row, which makes it
            // unequal to the expected one.
            if (object.keys() != sortedFields)
                row.append(QStringLiteral("fields: ") + object.keys().join(','));
            // The values are taken in the order of fields, not of the sorted keys, so the row
            // lines up with the CSV columns.
            for (const QString &field : fields)
                row.append(jsonText(object.value(field)));
            rows.append(row);
        }
        return rows;
    }
    // Renders each JSON value the way the same fact appears in CSV. Null becomes an empty field,
    // booleans become true or false, numbers become whole numbers, and an array of names becomes
    // those names joined with a comma and a blank.
    static QString jsonText(const QJsonValue &value)
    {
        switch (value.type()) {
        case QJsonValue::Null:
            return QString();
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            // Counts are whole numbers. A value of 3 comes out as "3", not "3.0".
            return QString::number(value.toInteger());
        // A missing list such as ["USB", "CAN"] becomes "USB, CAN", the text the CSV field
        // carries. An empty array becomes "", the same as the empty missing field of an exact
        // match.
        case QJsonValue::Array: {
            QStringList items;
            for (const QJsonValue &item : value.toArray())
                items.append(item.isString() ? item.toString() : QStringLiteral("<not text>"));
            return items.join(QStringLiteral(", "));
        }
        default:
            return value.toString();
        }
    }

private slots:
    // The fixture is four MCUs for the first compiler and three for the second. Tests that reason
    // about counts rely on exactly these files: for example, ADC appears in P16F877A, P18F452 and
    // P18F4550, giving the count of 3 in several rows below.
    void init()
    {
        m_prefix.emplace();
        m_dir.emplace();
        // Both temporary places must exist before anything is written. Otherwise every helper
        // below would work on an invalid prefix or folder.
        QVERIFY(m_prefix->isValid() && m_dir->isValid());
        // An empty settings file still exists, so the named file passes the existence checks, and
        // every setting keeps its default. That default selects the mC - PIC type, as the first
        // commands row shows.
        writeSettings(QByteArray());
        writeDefinition(picDefs(), "P16F84A", {"EEPROM", "uart"});
        writeDefinition(picDefs(), "P16F877A", {"ADC", "I2C"});
        // The list has ADC twice and mixes capitals with the small-letter lcd. This is what the
        // show rows need for duplicates and ordering, and the libraries counts need for counting
        // ADC once per MCU.
        writeDefinition(picDefs(), "P18F452", {"UART", "ADC", "I2C", "CAN", "ADC", "lcd"});
        writeDefinition(picDefs(), "P18F4550", {"ADC", "I2C", "USB", "UART_Remappable"});
        // The name starts with a blank and holds a comma and double quotes, so CSV must quote it
        // and double its quotes. It also sorts first in the counts rows because of the leading
        // blank.
        writeDefinition(dspicDefs(), "dsPIC30F2010", {" Sound, \"beep\"", "UART"});
        writeDefinition(dspicDefs(), "dsPIC30F4011", {"ADC", "CAN", "UART"});
        writeDefinition(dspicDefs(), "dsPIC33FJ32MC204", {"I2C", "UART"});
    }
    void cleanup()
    {
        // The settings folder goes first, then the prefix. Both directories are removed when their
        // optionals are reset.
        m_dir.reset();
        m_prefix.reset();
    }

    // Each row is a command line, its expected exit status and its exact standard output lines.
    // Status 0 means something was found; status 1 means a match found nothing exact. Rows for
    // status 2 live in the refusal tests.
    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        const QStringList pic{"P16F84A", "P16F877A", "P18F452", "P18F4550"};

        QTest::newRow("mcus of the selected type") << QStringList{"mcus"} << 0 << pic;
        // The prefixes are trimmed and matched without letter case, so " p16f84 " still picks
        // P16F84A. Several prefixes are joined by "or", giving three MCUs.
        QTest::newRow("mcus by prefixes") << QStringList{"mcus", "--prefix", "P18F45", "--prefix", " p16f84 "} << 0
                                          << QStringList{"P16F84A", "P18F452", "P18F4550"};
        // A prefix that is only a blank trims to nothing, and it matches no MCU rather than all of
        // them. Status stays 0 with no output.
        QTest::newRow("empty prefix matches none") << QStringList{"mcus", "--prefix", " "} << 0 << QStringList{};
        QTest::newRow("mcus of a type by caption") << QStringList{"mcus", "--type", "mC - dsPIC"} << 0
                                                   << QStringList{"dsPIC30F2010", "dsPIC30F4011", "dsPIC33FJ32MC204"};
        // The type name is matched without letter case or blanks, so "MC-PIC" selects mC - PIC.
        // Each count is the number of MCUs naming the library, case-insensitively. UART (P18F452)
        // and uart (P16F84A) both report 2, yet both spellings stay separate lines.
        QTest::newRow("libraries with their MCUs")
                << QStringList{"libraries", "--type", "MC-PIC"} << 0
                << QStringList{"ADC\t3",  "CAN\t1",  "EEPROM\t1",          "I2C\t3", "lcd\t1",
                               "UART\t2", "uart\t2", "UART_Remappable\t1", "USB\t1"};
        // Show keeps each file's duplicates and sorts by case-sensitive order. Capitals come
        // before small letters, so lcd ends up after UART.
        QTest::newRow("show: viewer order, duplicates kept")
                << QStringList{"show", "P18F452"} << 0 << QStringList{"ADC", "ADC", "CAN", "I2C", "UART", "lcd"};
        QTest::newRow("show: any letter case")
                << QStringList{"show", "p18f4550"} << 0 << QStringList{"ADC", "I2C", "UART_Remappable", "USB"};
        // Each --lib must be present. P16F84A lacks both ADC and I2C and is left out.
        QTest::newRow("match") << QStringList{"match", "--lib", "ADC", "--lib", "I2C"} << 0
                               << QStringList{"P16F877A", "P18F452", "P18F4550"};
        QTest::newRow("match: letter case ignored")
                << QStringList{"match", "--lib", "uArT"} << 0 << QStringList{"P16F84A", "P18F452"};
        // Blanks inside a --lib value are not trimmed. "ADC " names no library of any MCU, so
        // nothing matches and the status is 1.
        QTest::newRow("match: blanks count") << QStringList{"match", "--lib", "ADC "} << 1 << QStringList{};
        // A "|" in one --lib gives alternatives. P18F452 qualifies through UART and P18F4550
        // through UART_Remappable. P16F84A has uart but no ADC.
        QTest::newRow("match: alternatives") << QStringList{"match", "--lib", "adc", "--lib", "UART|UART_Remappable"}
                                             << 0 << QStringList{"P18F452", "P18F4550"};
        QTest::newRow("match: prefix narrows")
                << QStringList{"match", "--prefix", "p18", "--lib", "ADC"} << 0 << QStringList{"P18F452", "P18F4550"};
        QTest::newRow("match: none") << QStringList{"match", "--lib", "USB", "--lib", "CAN"} << 1 << QStringList{};
        QTest::newRow("match: no library lists every candidate")
                << QStringList{"match", "--prefix", "p16"} << 0 << QStringList{"P16F84A", "P16F877A"};
        // With four libraries required and --near 2: P18F452 misses only USB, P18F4550 misses only
        // CAN, and P16F877A misses USB and CAN. P16F84A misses all four, which is beyond 2. No MCU
        // is exact, so the status is 1 although lines are printed.
        QTest::newRow("near misses only: fewest missing first, then list order")
                << QStringList{"match", "--lib", "ADC", "--lib", "I2C", "--lib", "USB", "--lib", "CAN", "--near", "2"}
                << 1 << QStringList{"P18F452\tmissing: USB", "P18F4550\tmissing: CAN", "P16F877A\tmissing: USB, CAN"};
        // P18F452 has both libraries and comes first. The three others miss one each; P18F4550
        // counts as missing UART because UART_Remappable is a different name. Because one exact
        // match exists, the status is 0.
        QTest::newRow("near misses after the exact matches")
                << QStringList{"match", "--lib", "ADC", "--lib", "UART", "--near", "1"} << 0
                << QStringList{"P18F452", "P16F84A\tmissing: ADC", "P16F877A\tmissing: UART",
                               "P18F4550\tmissing: UART"};
        // The blank after USB is kept in the requirement, so even P18F4550, which has USB, misses
        // it. The missing text repeats the requirement exactly as typed, trailing blank included.
        QTest::newRow("near misses name requirements as written")
                << QStringList{"match", "--lib", "SPI|USB ", "--lib", "ADC", "--near", "1"} << 1
                << QStringList{"P16F877A\tmissing: SPI|USB ", "P18F452\tmissing: SPI|USB ",
                               "P18F4550\tmissing: SPI|USB "};
        // UART and Uart compare equal, so they form one requirement. A near miss lists it once,
        // under the first spelling given.
        QTest::newRow("near misses: names equal for the comparison are one requirement")
                << QStringList{"match", "--lib", "UART", "--lib", "Uart", "--near", "1"} << 0
                << QStringList{"P16F84A", "P18F452", "P16F877A\tmissing: UART", "P18F4550\tmissing: UART"};
        QTest::newRow("near 0 is the plain match")
                << QStringList{"match", "--lib", "USB", "--near", "0"} << 0 << QStringList{"P18F4550"};
        // Once more than one type is in play, every line begins with the type caption and a tab.
        // Types come in table order, then MCUs in their usual order.
        QTest::newRow("mcus of all types")
                << QStringList{"mcus", "--type", "all"} << 0
                << QStringList{"mC - PIC\tP16F84A",           "mC - PIC\tP16F877A",       "mC - PIC\tP18F452",
                               "mC - PIC\tP18F4550",          "mC - dsPIC\tdsPIC30F2010", "mC - dsPIC\tdsPIC30F4011",
                               "mC - dsPIC\tdsPIC33FJ32MC204"};
        QTest::newRow("match over all types") << QStringList{"match", "--type", "ALL", "--lib", "CAN"} << 0
                                              << QStringList{"mC - PIC\tP18F452", "mC - dsPIC\tdsPIC30F4011"};
        // The near misses across types follow the exact matches. Here each misses only CAN, since
        // all have UART or uart. P16F877A has neither library, and P18F4550's UART_Remappable is
        // not UART, so both are two short and left out.
        QTest::newRow("near misses over all types")
                << QStringList{"match", "--type", "all", "--lib", "CAN", "--lib", "UART", "--near", "1"} << 0
                << QStringList{"mC - PIC\tP18F452", "mC - dsPIC\tdsPIC30F4011", "mC - PIC\tP16F84A\tmissing: CAN",
                               "mC - dsPIC\tdsPIC30F2010\tmissing: CAN", "mC - dsPIC\tdsPIC33FJ32MC204\tmissing: CAN"};
        // The --type options are given in reverse order, yet the output follows the table's order:
        // mC - PIC first, then mC - dsPIC.
        QTest::newRow("two named types, table order")
                << QStringList{"match", "--type", "mc-dspic", "--type", "mc-pic", "--lib", "CAN"} << 0
                << QStringList{"mC - PIC\tP18F452", "mC - dsPIC\tdsPIC30F4011"};
        QTest::newRow("show over all types") << QStringList{"show", "DSPIC33FJ32MC204", "--type", "all"} << 0
                                             << QStringList{"mC - dsPIC\tI2C", "mC - dsPIC\tUART"};
        // Without --lib, the counts are the same numbers libraries gives, printed count first.
        // With --lib, a count is the number of MCUs that have the library and also meet every
        // requirement.
        QTest::newRow("counts without a library: the MCUs that have each")
                << QStringList{"libraries", "--counts"} << 0
                << QStringList{"3\tADC",  "1\tCAN",  "1\tEEPROM",          "3\tI2C", "1\tlcd",
                               "2\tUART", "2\tuart", "1\tUART_Remappable", "1\tUSB"};
        // Only the three ADC MCUs count here. EEPROM lives only on P16F84A and drops to 0, and
        // lines that reach 0 are still printed. uart counts 1 through P18F452's UART, because the
        // count ignores letter case.
        QTest::newRow("counts with a library required")
                << QStringList{"libraries", "--counts", "--lib", "adc"} << 0
                << QStringList{"3\tADC",  "1\tCAN",  "0\tEEPROM",          "3\tI2C", "1\tlcd",
                               "1\tUART", "1\tuart", "1\tUART_Remappable", "1\tUSB"};
        // The prefix leaves P18F452 and P18F4550, and both meet uart|USB, one through UART and the
        // other through USB. So ADC and I2C count 2, and every other library counts at most 1.
        QTest::newRow("counts with alternatives, among a prefix's MCUs")
                << QStringList{"libraries", "--counts", "--lib", "uart|USB", "--prefix", "p18"} << 0
                << QStringList{"2\tADC",  "1\tCAN",  "0\tEEPROM",          "2\tI2C", "1\tlcd",
                               "1\tUART", "1\tuart", "1\tUART_Remappable", "1\tUSB"};
        // Each type lists its own libraries with its own counts. Only P18F452 and dsPIC30F4011
        // have CAN, so a line counts 1 only when that MCU has the library.
        QTest::newRow("counts over all types")
                << QStringList{"libraries", "--counts", "--type", "all", "--lib", "CAN"} << 0
                << QStringList{"mC - PIC\t1\tADC",    "mC - PIC\t1\tCAN",
                               "mC - PIC\t0\tEEPROM", "mC - PIC\t1\tI2C",
                               "mC - PIC\t1\tlcd",    "mC - PIC\t1\tUART",
                               "mC - PIC\t1\tuart",   "mC - PIC\t0\tUART_Remappable",
                               "mC - PIC\t0\tUSB",    "mC - dsPIC\t0\t Sound, \"beep\"",
                               "mC - dsPIC\t1\tADC",  "mC - dsPIC\t1\tCAN",
                               "mC - dsPIC\t0\tI2C",  "mC - dsPIC\t1\tUART"};
        // The header names each MCU as its file does, so p16f84a prints as P16F84A. P18F452's UART
        // and P16F84A's uart share one row, with an x under each column whose MCU has the library.
        QTest::newRow("compare: names equal by the comparison are one row")
                << QStringList{"compare", "P18F452", "p16f84a"} << 0 << QStringList{"LIBRARY\tP18F452\tP16F84A",
                                                                                    "ADC\tx\t",
                                                                                    "CAN\tx\t",
                                                                                    "EEPROM\t\tx",
                                                                                    "I2C\tx\t",
                                                                                    "lcd\tx\t",
                                                                                    "UART\tx\tx"};
        QTest::newRow("compare one MCU") << QStringList{"compare", "dsPIC33FJ32MC204", "--type", "mc-dspic"} << 0
                                         << QStringList{"LIBRARY\tdsPIC33FJ32MC204", "I2C\tx", "UART\tx"};
    }
    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        // The CSV and JSON forms of the same questions are tested in formats(); these rows check
        // the plain text output only.
        const QueryRun run = query(arguments);
        QCOMPARE(run.lines(), lines);
        // No row here prints to standard error, not even the rows that end with status 1. Finding
        // nothing is an answer, not an error message.
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, exitCode);
    }

    // CSV and JSON carry the same facts under the same field names; both are read back.
    void formats_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("exitCode");
        // In CSV and JSON the type is always a field, even for one selected type. Plain text omits
        // it in that case.
        QTest::newRow("mcus") << QStringList{"mcus", "--prefix", "p18"} << QStringList{"type", "mcu"}
                              << QList<QStringList>{{"mC - PIC", "P18F452"}, {"mC - PIC", "P18F4550"}} << 0;
        QTest::newRow("libraries")
                << QStringList{"libraries", "--type", "mc-pic"} << QStringList{"type", "library", "mcus"}
                << QList<QStringList>{{"mC - PIC", "ADC", "3"},    {"mC - PIC", "CAN", "1"},
                                      {"mC - PIC", "EEPROM", "1"}, {"mC - PIC", "I2C", "3"},
                                      {"mC - PIC", "lcd", "1"},    {"mC - PIC", "UART", "2"},
                                      {"mC - PIC", "uart", "2"},   {"mC - PIC", "UART_Remappable", "1"},
                                      {"mC - PIC", "USB", "1"}}
                << 0;
        // The first field must be written quoted, with its inner quotes doubled, because it holds
        // a comma and quotes. parseCsv reads it back strictly and must return the original text
        // with its leading blank.
        QTest::newRow("show, a name to quote")
                << QStringList{"show", "dsPIC30F2010", "--type", "mc-dspic"} << QStringList{"type", "mcu", "library"}
                << QList<QStringList>{{"mC - dsPIC", "dsPIC30F2010", " Sound, \"beep\""},
                                      {"mC - dsPIC", "dsPIC30F2010", "UART"}}
                << 0;
        // Here missing is a list in JSON and comma-joined text in CSV. jsonText turns the JSON
        // array into the same "USB, CAN" form, so one table serves both formats.
        QTest::newRow("match with near misses")
                << QStringList{"match", "--lib", "ADC", "--lib", "I2C", "--lib", "USB", "--lib", "CAN", "--near", "2"}
                << QStringList{"type", "mcu", "missing"}
                << QList<QStringList>{{"mC - PIC", "P18F452", "USB"},
                                      {"mC - PIC", "P18F4550", "CAN"},
                                      {"mC - PIC", "P16F877A", "USB, CAN"}}
                << 1;
        // The prefix p18f452 does not match P18F4550, which differs in its sixth character. Exact
        // matches have an empty missing field, shown as "" here.
        QTest::newRow("match over all types")
                << QStringList{"match", "--type", "all", "--lib", "UART", "--prefix", "dspic30", "--prefix", "p18f452"}
                << QStringList{"type", "mcu", "missing"}
                << QList<QStringList>{{"mC - PIC", "P18F452", ""},
                                      {"mC - dsPIC", "dsPIC30F2010", ""},
                                      {"mC - dsPIC", "dsPIC30F4011", ""}}
                << 0;
        // With no rows, CSV still holds its header line and JSON an empty array. Both runs end
        // with status 1.
        QTest::newRow("nothing found") << QStringList{"match", "--lib", "SPI"} << QStringList{"type", "mcu", "missing"}
                                       << QList<QStringList>{} << 1;
        // With --counts, the number column is named matches, where plain libraries calls it mcus
        // (see the libraries row above).
        QTest::newRow("libraries with counts")
                << QStringList{"libraries", "--counts", "--lib", "CAN", "--prefix", "p18"}
                << QStringList{"type", "library", "matches"}
                << QList<QStringList>{{"mC - PIC", "ADC", "1"},    {"mC - PIC", "CAN", "1"},
                                      {"mC - PIC", "EEPROM", "0"}, {"mC - PIC", "I2C", "1"},
                                      {"mC - PIC", "lcd", "1"},    {"mC - PIC", "UART", "1"},
                                      {"mC - PIC", "uart", "1"},   {"mC - PIC", "UART_Remappable", "0"},
                                      {"mC - PIC", "USB", "0"}}
                << 0;
        // The columns are named by the MCUs, and an x marks presence. Only libraries at least one
        // MCU has appear: UART_Remappable and USB come from P18F4550 alone.
        QTest::newRow("compare") << QStringList{"compare", "P16F877A", "P18F4550"}
                                 << QStringList{"library", "P16F877A", "P18F4550"}
                                 << QList<QStringList>{{"ADC", "x", "x"},
                                                       {"I2C", "x", "x"},
                                                       {"UART_Remappable", "", "x"},
                                                       {"USB", "", "x"}}
                                 << 0;
    }
    void formats()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, fields);
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, exitCode);

        // records.value(0) yields an empty list when the output had no records, so a run that
        // printed nothing fails the header comparison instead of crashing.
        const QueryRun csv = query(arguments + QStringList{"--format", "csv"});
        bool ok = false;
        const QList<QStringList> records = parseCsv(csv.out, &ok);
        // When parsing fails, the raw output becomes the failure message.
        QVERIFY2(ok, csv.out.constData());
        QCOMPARE(records.value(0), fields);
        QCOMPARE(records.mid(1), rows);

        const QueryRun json = query(arguments + QStringList{"--format", "json"});
        QCOMPARE(jsonRows(json.out, fields), rows);
        // The format must not change the status: CSV and JSON runs of the same question end alike,
        // and both match the row.
        QCOMPARE(json.exitCode, csv.exitCode);
        QCOMPARE(csv.exitCode, exitCode);
    }

    void jsonKeepsValueKinds()
    {
        // The same question run in JSON shows the value kinds. P18F452 matches exactly with an
        // empty missing array, not null. P16F877A and P18F4550 each miss CAN, giving three
        // entries.
        const QJsonArray near =
                QJsonDocument::fromJson(
                        query({"match", "--lib", "ADC", "--lib", "CAN", "--near", "1", "--format", "json"}).out)
                        .array();
        QCOMPARE(near.size(), 3);
        QVERIFY(near.at(0)["missing"].isArray() && near.at(0)["missing"].toArray().isEmpty());
        QCOMPARE(near.at(1)["missing"].toArray(), QJsonArray{"CAN"});
        const QJsonArray libraries = QJsonDocument::fromJson(query({"libraries", "--format", "json"}).out).array();
        // Counts are JSON numbers, not strings that hold digits.
        QVERIFY(libraries.at(0)["mcus"].isDouble());
        const QJsonArray types = QJsonDocument::fromJson(query({"types", "--format", "json"}).out).array();
        // types reports every known type, present or not, in a fixed order. Entry 0 is an absent
        // type whose definition_files is null; entry 6 is mC - PIC with its four files.
        QCOMPARE(types.size(), 9);
        QVERIFY(types.at(0)["present"].isBool());
        QVERIFY(types.at(0)["definition_files"].isNull());
        QCOMPARE(types.at(6)["definition_files"].toInteger(), 4);
    }

    // The text form of types prints, tab-separated: caption, present or absent, the Windows Defs
    // path, the host path, and the number of definition files, or "-" when the folder is absent.
    void types()
    {
        const QueryRun run = query({"types"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.lines();
        QCOMPARE(lines.size(), 9);
        const QString absentDir = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));
        QCOMPARE(lines.at(0), QStringList({"mP - PIC", "absent", absentDir, reportedPath(absentDir), "-"}).join('\t'));
        QCOMPARE(lines.at(6), QStringList({"mC - PIC", "present", picDefs(), reportedPath(picDefs()), "4"}).join('\t'));
        QCOMPARE(lines.at(7),
                 QStringList({"mC - dsPIC", "present", dspicDefs(), reportedPath(dspicDefs()), "3"}).join('\t'));
        // Every other position in the table is a type whose default folder was never created.
        for (int type : {1, 2, 3, 4, 5, 8})
            QVERIFY2(lines.at(type).contains(QStringLiteral("\tabsent\t")), qPrintable(lines.at(type)));

        // With --type all, types lists only the types that have a folder, as the two present
        // lines, unchanged.
        const QueryRun two = query({"types", "--type", "all"});
        QCOMPARE(two.lines(), (QStringList{lines.at(6), lines.at(7)}));
        bool ok = false;
        // In CSV the presence is the word true, and the header names the five columns that JSON
        // also uses.
        const QList<QStringList> csv = parseCsv(query({"types", "--type", "mc-pic", "--format", "csv"}).out, &ok);
        QVERIFY(ok);
        QCOMPARE(csv, (QList<QStringList>{{"type", "present", "defs_dir", "host_dir", "definition_files"},
                                          {"mC - PIC", "true", picDefs(), reportedPath(picDefs()), "4"}}));
    }

    // A file that cannot be read is reported with its path and the reader's message; the others
    // are still answered, and the run ends with 2.
    void brokenDefinitionFile_data()
    {
        // Each row runs with two broken entries added next to the fixture. Rows where a file is
        // read expect one stderr line per broken entry and status 2. The mcus row only lists
        // names.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("reported");
        QTest::newRow("match") << QStringList{"match", "--lib", "ADC"} << 2
                               << QStringList{"P16F877A", "P18F452", "P18F4550"} << true;
        QTest::newRow("match without a match") << QStringList{"match", "--lib", "SPI"} << 2 << QStringList{} << true;
        QTest::newRow("libraries") << QStringList{"libraries"} << 2
                                   << QStringList{"ADC\t3",  "CAN\t1",  "EEPROM\t1",          "I2C\t3", "lcd\t1",
                                                  "UART\t2", "uart\t2", "UART_Remappable\t1", "USB\t1"}
                                   << true;
        // mcus takes its answer from the file names alone, so both broken entries are listed, the
        // folder named P18F9999.mlk among them. Status is 0 with nothing on standard error.
        QTest::newRow("mcus reads no file") << QStringList{"mcus", "--prefix", "p18f"} << 0
                                            << QStringList{"P18F2550", "P18F452", "P18F4550", "P18F9999"} << false;
    }
    void brokenDefinitionFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(bool, reported);
        // A file holding only an ALIAS line cannot be read as a definition. The reader stops with
        // the index message that noMarker expects.
        m_prefix->writeFile(picDefs() + QStringLiteral("\\P18F2550.mlk"), "<ALIAS>CAN</ALIAS>\r\n");
        // A folder whose name ends in .mlk is an entry of the Defs folder that cannot be opened as
        // a file.
        m_prefix->makeDir(picDefs() + QStringLiteral("\\P18F9999.mlk"));
        const QueryRun run = query(arguments);
        QCOMPARE(run.lines(), lines);
        QCOMPARE(run.exitCode, exitCode);
        if (!reported) {
            QCOMPARE(run.err, QByteArray());
            return;
        }
        const QString err = QString::fromUtf8(run.err);
        // Each message starts with the host path of the entry. After the colon comes the reader's
        // own text, which names the file by its Windows path.
        const QString noMarker = reportedPath(picDefs() + QStringLiteral("\\P18F2550.mlk"))
                                 + QStringLiteral(": List index out of bounds (2)\n");
        const QString folder = reportedPath(picDefs() + QStringLiteral("\\P18F9999.mlk"))
                               + QStringLiteral(": Cannot open file \"") + picDefs()
                               + QStringLiteral("\\P18F9999.mlk\".");
        QVERIFY2(err.contains(noMarker) && err.contains(folder), qPrintable(err));
        // Exactly two lines: one per broken entry and no summary line.
        QCOMPARE(err.count(QLatin1Char('\n')), 2);
    }

    // Every count is what match answers with that library required too, its number of MCUs.
    void countsAgreeWithMatch_data()
    {
        // Each row is extra options passed both to libraries --counts and to every match derived
        // from it. everyType adds --type all and takes each line's type from its first field.
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<bool>("everyType");
        QTest::newRow("nothing required") << QStringList{} << false;
        QTest::newRow("one library") << QStringList{"--lib", "I2C"} << false;
        QTest::newRow("alternatives and a prefix") << QStringList{"--lib", "UART|usb", "--prefix", "P18"} << false;
        QTest::newRow("every type") << QStringList{"--lib", "uart"} << true;
    }
    void countsAgreeWithMatch()
    {
        QFETCH(QStringList, required);
        QFETCH(bool, everyType);
        const QStringList allTypes{"--type", "all"};
        // Run once, it gives the counts that every library line is then checked against.
        const QueryRun counts = query(QStringList{"libraries", "--counts"} + required
                                      + (everyType ? allTypes : QStringList{}));
        QCOMPARE(counts.exitCode, 0);
        QVERIFY(!counts.lines().isEmpty());
        for (const QString &line : counts.lines()) {
            // A line is count, tab, library; with every type, the type caption comes first and is
            // removed before the size check.
            QStringList fields = line.split(QLatin1Char('\t'));
            QStringList type;
            if (everyType)
                type = QStringList{"--type", fields.takeFirst()};
            QCOMPARE(fields.size(), 2);
            // Requiring the line's library on top of the same options must produce exactly count
            // lines. A count of 0 needs a match that prints nothing, which ends with status 1;
            // that is why status below 2 is accepted.
            const QueryRun match = query(QStringList{"match", "--lib", fields.at(1)} + required + type);
            QVERIFY2(match.exitCode < 2, match.err.constData());
            QCOMPARE(QString::number(match.lines().size()), fields.at(0));
        }
    }

    // Both sides are lowered, deduplicated and sorted before comparing, so the two commands must
    // agree on library sets. Spelling, duplicates and order are left to the rows in commands().
    void compareAgreesWithShow()
    {
        const QStringList mcus{"P18F4550", "P16F84A", "P18F452"};
        const QueryRun run = query(QStringList{"compare"} + mcus);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.lines();
        for (qsizetype column = 0; column < mcus.size(); ++column) {
            QStringList marked;
            for (const QString &line : lines.mid(1)) {
                // Column 0 is the library name, so MCU number column of mcus sits at column + 1. A
                // line whose cell is empty or lacks that column does not count as marked.
                if (line.split(QLatin1Char('\t')).value(column + 1) == QLatin1String("x"))
                    marked.append(line.split(QLatin1Char('\t')).first().toLower());
            }
            QStringList shown = query({"show", mcus.at(column)}).lines();
            for (QString &library : shown)
                library = library.toLower();
            shown.removeDuplicates();
            shown.sort();
            marked.sort();
            QCOMPARE(marked, shown);
        }
    }

    // Each row must fail with status 2 and nothing on standard output, with the given text
    // somewhere in standard error. The settings file defines the set Both, so only the rows about
    // sets can reach it.
    void countsCompareAndSetsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("compare: an unknown MCU")
                << QStringList{"compare", "P18F452", "P99"} << QStringLiteral("unknown MCU \"P99\" in mC - PIC");
        QTest::newRow("compare: more than one type")
                << QStringList{"compare", "P18F452", "--type", "all"} << QStringLiteral("one type");
        // The two names compare equal without letter case, so they name one MCU twice, which
        // compare refuses.
        QTest::newRow("compare: an MCU twice")
                << QStringList{"compare", "P18F452", "p18f452"} << QStringLiteral("twice");
        QTest::newRow("compare: no MCU") << QStringList{"compare"} << QStringLiteral("compare takes one or more");
        QTest::newRow("--lib for libraries without counts")
                << QStringList{"libraries", "--lib", "ADC"} << QStringLiteral("--lib does not apply to libraries");
        QTest::newRow("--counts for match")
                << QStringList{"match", "--counts"} << QStringLiteral("--counts does not apply to match");
        // Both is defined in the settings file, so this refusal comes from --set not applying to
        // show, not from an unknown set.
        QTest::newRow("--set for show") << QStringList{"show", "P18F452", "--set", "Both"}
                                        << QStringLiteral("--set does not apply to show");
        QTest::newRow("a set the settings file lacks")
                << QStringList{"match", "--set", "Neither"} << QStringLiteral("no saved set \"Neither\"");
    }
    void countsCompareAndSetsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        writeSettings("[Saved Sets]\r\nBoth=ADC,I2C\r\n");
        const QueryRun run = query(arguments);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(run.exitCode, 2);
    }

    // A saved set stands for its libraries wherever --lib does; --lib adds to it.
    void savedSets_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        // Set names compare without letter case, so both finds Both. Its ADC and I2C act like two
        // --lib options.
        QTest::newRow("match") << QStringList{"match", "--set", "both"}
                               << QStringList{"P16F877A", "P18F452", "P18F4550"};
        // The set's libraries and the extra --lib are all required, which leaves only P18F4550.
        QTest::newRow("match, with --lib")
                << QStringList{"match", "--set", "Both", "--lib", "USB"} << QStringList{"P18F4550"};
        // The blanks around the names of Serial are dropped when the set is read, unlike a --lib
        // value typed on the command line (see "match: blanks count").
        QTest::newRow("alternatives, blanks around names dropped")
                << QStringList{"match", "--set", "Serial"} << QStringList{"P16F84A", "P18F452", "P18F4550"};
        QTest::newRow("counts") << QStringList{"libraries", "--counts", "--set", "Both", "--prefix", "p18"}
                                << QStringList{"2\tADC",  "1\tCAN",  "0\tEEPROM",          "2\tI2C", "1\tlcd",
                                               "1\tUART", "1\tuart", "1\tUART_Remappable", "1\tUSB"};
    }
    void savedSets()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        // Each value is a comma-separated list of requirements, and each requirement may hold "|"
        // alternatives, as Serial does.
        writeSettings("[Saved Sets]\r\nBoth=ADC,I2C\r\nSerial= uart | UART_Remappable \r\n");
        const QueryRun run = query(arguments);
        QCOMPARE(run.lines(), lines);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }

    void showBrokenOrUnknownMcu_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable") << QStringList{"show", "P18F2550"}
                                    << QStringLiteral("List index out of bounds (2)");
        // Without --type, an MCU missing from the selected type is sought in every type. The
        // message then lists each type searched, separated by commas.
        QTest::newRow("unknown: every type searched")
                << QStringList{"show", "P18F"}
                << QStringLiteral("chipsift-query: unknown MCU \"P18F\" in mC - PIC, mC - dsPIC\n");
        QTest::newRow("unknown in every type") << QStringList{"show", "P18F", "--type", "all"}
                                               << QStringLiteral("unknown MCU \"P18F\" in mC - PIC, mC - dsPIC");
    }
    void showBrokenOrUnknownMcu()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The same unreadable file as in brokenDefinitionFile. With show it is the only file read,
        // so the run prints nothing and ends with status 2.
        m_prefix->writeFile(picDefs() + QStringLiteral("\\P18F2550.mlk"), "<ALIAS>CAN</ALIAS>\r\n");
        const QueryRun run = query(arguments);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(run.exitCode, 2);
    }

    // Every row points mC - PIC elsewhere or changes the selection, then writes the one-MCU folder
    // C:\Elsewhere\Defs holding Q1 with ADC.
    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        // Section PIC, key mC sets that type's Defs folder. With it, mC - PIC lists only Q1.
        const QByteArray elsewhere = "[PIC]\r\nmC=C:\\Elsewhere\\Defs\r\n";
        const QStringList dspic{"dsPIC30F2010", "dsPIC30F4011", "dsPIC33FJ32MC204"};
        QTest::newRow("a type pointed elsewhere")
                << elsewhere << QStringList{"mcus", "--type", "mc-pic"} << 0 << QStringList{"Q1"};
        // Value=1 selects the mC - dsPIC type, so mcus without --type lists the three dsPIC MCUs.
        QTest::newRow("the selected type") << elsewhere + "[TypeSelection]\r\nValue=1\r\n"
                                           << QStringList{"mcus"} << 0 << dspic;
        // A position past the listed types is ignored, and the default mC - PIC type, now pointed
        // at Q1's folder, is used.
        QTest::newRow("selection past the listed types") << elsewhere + "[TypeSelection]\r\nValue=5\r\n"
                                                         << QStringList{"mcus"} << 0 << QStringList{"Q1"};
        // Section and key names are matched without letter case, and the value may be written in
        // hex: 0x1 is position 1.
        QTest::newRow("names in another case")
                << QByteArray("[typeselection]\r\nVALUE=0x1\r\n") << QStringList{"mcus"} << 0 << dspic;
        // Value=0 would select mC - PIC, but the saved Caption names mC - dsPIC, which wins.
        QTest::newRow("the saved caption outweighs the position")
                << elsewhere + "[TypeSelection]\r\nValue=0\r\nCaption=mC - dsPIC\r\n"
                << QStringList{"mcus"} << 0 << dspic;
        // A Caption that names no listed type is ignored, and Value=1 decides.
        QTest::newRow("a caption no longer listed leaves the position")
                << elsewhere + "[TypeSelection]\r\nValue=1\r\nCaption=mB - PIC\r\n"
                << QStringList{"mcus"} << 0 << dspic;
        QTest::newRow("all types with one pointed elsewhere")
                << elsewhere << QStringList{"match", "--type", "all", "--lib", "adc"} << 0
                << QStringList{"mC - PIC\tQ1", "mC - dsPIC\tdsPIC30F4011"};
        // In a --type all run, a type whose configured folder is missing is skipped, status 0. The
        // single-type row "folder set empty" fails instead.
        QTest::newRow("all types skip a missing folder") << QByteArray("[PIC]\r\nmC=C:\\Nowhere\r\n")
                                                         << QStringList{"mcus", "--type", "all", "--prefix", "dspic33"}
                                                         << 0 << QStringList{"mC - dsPIC\tdsPIC33FJ32MC204"};
        // The empty field between the two tabs is where settingsFile inserts the host path of
        // C:\Elsewhere\Defs; a data function has no prefix to compute it from.
        QTest::newRow("types shows the folder in use")
                << elsewhere << QStringList{"types", "--type", "mC - PIC"} << 0
                << QStringList{QStringList{"mC - PIC", "present", "C:\\Elsewhere\\Defs", "", "1"}.join('\t')};
    }
    void settingsFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        writeSettings(settings);
        writeDefinition(QStringLiteral("C:\\Elsewhere\\Defs"), "Q1", {"ADC"});
        // Every double tab in the expected lines becomes tab, host path, tab. That fills only the
        // types row, since no other row holds two tabs in a row.
        for (QString &line : lines)
            line.replace(QStringLiteral("\t\t"),
                         QLatin1Char('\t') + reportedPath(QStringLiteral("C:\\Elsewhere\\Defs")) + QLatin1Char('\t'));
        const QueryRun run = query(arguments);
        QCOMPARE(run.lines(), lines);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, exitCode);
    }

    // Every way a run finds nothing to read ends with 2 and a message naming what is missing.
    void missingTypesAndFolders_data()
    {
        // settings is written only when not empty, and otherwise init's empty file stays.
        // noDefsAtAll removes every default Defs folder first.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("noDefsAtAll");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown type") << QByteArray() << false << QStringList{"mcus", "--type", "mx-pic"}
                                      << QStringLiteral("unknown type \"mx-pic\"");
        QTest::newRow("type without its folder") << QByteArray() << false << QStringList{"mcus", "--type", "mp-pic"}
                                                 << QStringLiteral("the Defs folder of mP - PIC does not exist");
        // An empty value sets no folder. The message says "(none set)" where a path would
        // otherwise be.
        QTest::newRow("folder set empty") << QByteArray("[PIC]\r\nmC=\r\n") << false << QStringList{"mcus"}
                                          << QStringLiteral("the Defs folder of mC - PIC does not exist: (none set)");
        QTest::newRow("negative selection") << QByteArray("[TypeSelection]\r\nValue=-1\r\n") << false
                                            << QStringList{"mcus"} << QStringLiteral("selects no type");
        // A --defs folder that does not exist is named in the message as it was given.
        QTest::newRow("no folder given") << QByteArray() << false << QStringList{"mcus", "--defs", "C:\\Nowhere"}
                                         << QStringLiteral("no folder C:\\Nowhere");
        QTest::newRow("nothing installed") << QByteArray() << true << QStringList{"match", "--lib", "ADC"}
                                           << QStringLiteral("no compiler type is installed");
        // The message depends on the command. One type selected by default says no type is
        // installed; --type all says no type has a folder; a named type names its missing folder.
        QTest::newRow("nothing installed, all types") << QByteArray() << true << QStringList{"mcus", "--type", "all"}
                                                      << QStringLiteral("no compiler type has a Defs folder");
        QTest::newRow("nothing installed, one type")
                << QByteArray() << true << QStringList{"show", "X", "--type", "mc-pic"}
                << QStringLiteral("the Defs folder of mC - PIC does not exist");
    }
    void missingTypesAndFolders()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, noDefsAtAll);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // init already wrote an empty settings file, so rows without settings keep it.
        if (!settings.isEmpty())
            writeSettings(settings);
        if (noDefsAtAll)
            QVERIFY(removeCompilers());
        const QueryRun run = query(arguments);
        QCOMPARE(run.out, QByteArray());
        // Every such message begins with the program's name, so a run that crashed with some other
        // text fails here.
        QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("chipsift-query: ")), run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(run.exitCode, 2);
    }

    // types still answers when nothing is installed: all nine lines say absent and end with "-"
    // for the file count, and the status is 0.
    void typesWithoutAnyFolder()
    {
        QVERIFY(removeCompilers());
        const QueryRun run = query({"types"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines().size(), 9);
        for (const QString &line : run.lines())
            QVERIFY2(line.contains(QStringLiteral("\tabsent\t")) && line.endsWith(QStringLiteral("\t-")),
                     qPrintable(line));
    }

    // --defs takes a Linux path (relative ones too) or a Windows path; answers then name no type.
    void defsFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // "<host>" stands for the host path of picDefs, which only exists once init has made the
        // prefix. defsFolder replaces it.
        QTest::newRow("Linux path") << QStringLiteral("<host>");
        // This is resolved against the working folder that defsFolder sets: the compilers' folder
        // inside the prefix.
        QTest::newRow("relative Linux path") << QStringLiteral("mikroC PRO for PIC/Defs");
        QTest::newRow("Windows path") << picDefs();
        // A Windows path that differs only in letter case still finds the folder, because Windows
        // paths compare without case.
        QTest::newRow("Windows path, other letter case") << picDefs().toUpper();
    }
    void defsFolder()
    {
        QFETCH(QString, folder);
        folder.replace(QStringLiteral("<host>"), m_prefix->host(picDefs()));
        QProcess process;
        // The working folder is set so that the relative row resolves. It does not change how the
        // other rows resolve.
        process.setWorkingDirectory(m_prefix->host(QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika")));
        process.start(QStringLiteral(CHIPSIFT_QUERY), {"match", "--defs", folder, "--lib", "USB", "--format", "csv"});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.readAllStandardError(), QByteArray());
        // With --defs no type applies, so the CSV type field is empty. Only P18F4550 has USB.
        QCOMPARE(process.readAllStandardOutput(), QByteArray("type,mcu,missing\r\n,P18F4550,\r\n"));
        QCOMPARE(process.exitCode(), 0);

        const QueryRun json = query(
                {"mcus", "--defs", m_prefix->host(dspicDefs()), "--prefix", "dspic33", "--format", "json"});
        const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(rows.size(), 1);
        // In JSON the type of a --defs answer is null rather than an empty string.
        QVERIFY(rows.at(0)["type"].isNull());
        QCOMPARE(rows.at(0)["mcu"].toString(), QStringLiteral("dsPIC33FJ32MC204"));
        QCOMPARE(query({"show", "dsPIC33FJ32MC204", "--defs", m_prefix->host(dspicDefs())}).lines(),
                 (QStringList{"I2C", "UART"}));
    }

    // A relative Defs folder in the settings file is in the folder that holds the settings file,
    // whatever folder the query is started in and whichever type was read before it.
    void relativeDefsFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        // The settings point mC - dsPIC at reldefs beside the settings file, where Q1 lives.
        // Value=1 makes it the selected type.
        QTest::newRow("one type") << QStringList{"mcus", "--type", "mc-dspic"} << QStringList{"Q1"};
        // With --type all, mC - PIC is read first from its default folder, and the dsPIC folder
        // must still resolve next to the settings file.
        QTest::newRow("after another type")
                << QStringList{"mcus", "--type", "all", "--prefix", "q"} << QStringList{"mC - dsPIC\tQ1"};
        QTest::newRow("the selected type") << QStringList{"match", "--lib", "adc"} << QStringList{"Q1"};
    }
    void relativeDefsFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("reldefs")));
        QFile definition(m_dir->filePath(QStringLiteral("reldefs/Q1.mlk")));
        QVERIFY(definition.open(QIODevice::WriteOnly));
        definition.write(definitionFile({QStringLiteral("ADC")}));
        definition.close();
        writeSettings("[dsPIC]\r\nmC=reldefs\r\n[TypeSelection]\r\nValue=1\r\n");
        QProcess process;
        // The working folder is one inside the prefix that holds no reldefs, so Q1 is found only
        // if the path resolves against the settings file's folder.
        process.setWorkingDirectory(m_prefix->host(QStringLiteral("C:\\Users\\Public")));
        process.start(QStringLiteral(CHIPSIFT_QUERY), arguments + QStringList{"--settings", settingsPath()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.readAllStandardError(), QByteArray());
        // Empty parts are skipped so that the final line feed adds no element.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), lines);
        QCOMPARE(process.exitCode(), 0);
    }

    // A Defs folder in the settings file that begins with "/" is that host folder, whatever folder
    // the query is started in.
    void settingsHostPath_data()
    {
        QTest::addColumn<QString>("workingFolder"); // on C: (a Windows path) or the test's own folder
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        const QString onC = QStringLiteral("C:\\Users\\Public");
        QTest::newRow("started on drive C") << onC << QStringList{"mcus"} << QStringList{"Q1"};
        // An empty folder means m_dir's path, which lies outside the prefix.
        QTest::newRow("started on drive Z") << QString() << QStringList{"mcus"} << QStringList{"Q1"};
        QTest::newRow("all types, started on drive C")
                << onC << QStringList{"mcus", "--type", "all", "--prefix", "q"} << QStringList{"mC - PIC\tQ1"};
        // "<host>" is replaced with the host path that the settings name, so the line shows the
        // Windows path in use and the host folder it maps to.
        QTest::newRow("types, started on drive C") << onC << QStringList{"types", "--type", "mc-pic"}
                                                   << QStringList{"mC - PIC\tpresent\tC:\\Elsewhere\\Defs\t<host>\t1"};
    }
    void settingsHostPath()
    {
        QFETCH(QString, workingFolder);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
#ifdef Q_OS_WIN
        QSKIP("a value beginning with \"/\" is a host path through the drive map, which Windows has not");
#endif
        const QString host = m_prefix->host(QStringLiteral("C:\\Elsewhere\\Defs"));
        writeDefinition(QStringLiteral("C:\\Elsewhere\\Defs"), "Q1", {"ADC"});
        // The host path is written as the file system's bytes, the same encoding the program uses
        // to open it.
        writeSettings("[PIC]\r\nmC=" + QFile::encodeName(host) + "\r\n");
        for (QString &line : lines)
            line.replace(QStringLiteral("<host>"), host);
        QProcess process;
        // Either way the Defs folder named by the settings must be found from a working folder it
        // has nothing to do with.
        process.setWorkingDirectory(workingFolder.isEmpty() ? m_dir->path() : m_prefix->host(workingFolder));
        process.start(QStringLiteral(CHIPSIFT_QUERY), arguments + QStringList{"--settings", settingsPath()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), lines);
        QCOMPARE(process.exitCode(), 0);
    }

    // Wine refuses a relative WINEPREFIX; so does the query, whatever it was asked.
    void relativeWinePrefixRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("mcus") << QStringList{"mcus"};
        QTest::newRow("types") << QStringList{"types"};
        QTest::newRow("all types") << QStringList{"match", "--type", "all", "--lib", "ADC"};
        // "<host>" becomes picDefs' host path, so even an absolute --defs folder does not escape
        // the check of WINEPREFIX.
        QTest::newRow("a folder as a Linux path") << QStringList{"mcus", "--defs", "<host>"};
        QTest::newRow("a folder as a Windows path") << QStringList{"mcus", "--defs", "C:\\"};
    }
    void relativeWinePrefixRefused()
    {
        QFETCH(QStringList, arguments);
#ifdef Q_OS_WIN
        QSKIP("Windows has no Wine prefix");
#endif
        arguments.replaceInStrings(QStringLiteral("<host>"), m_prefix->host(picDefs()));
        // From the prefix's parent folder the relative prefix finds the compilers, until a folder changes.
        const QString relative = QFileInfo(m_prefix->prefixPath()).fileName();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the prefix folder's own name, not a path.
        environment.insert(QStringLiteral("WINEPREFIX"), relative);
        QProcess process;
        process.setProcessEnvironment(environment);
        // Starting in the prefix's parent folder gives the relative name something real to resolve
        // to, so the refusal cannot come from a folder that does not exist.
        process.setWorkingDirectory(QFileInfo(m_prefix->prefixPath()).path());
        process.start(QStringLiteral(CHIPSIFT_QUERY), arguments + QStringList{"--settings", settingsPath()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        // The message quotes the relative value, and the run stops with status 2 whatever command
        // was given.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("chipsift-query: Invalid directory \"%1\" in WINEPREFIX: the Wine prefix must be an "
                                "absolute path.\n")
                         .arg(relative));
        QCOMPARE(process.exitCode(), 2);
    }

    // Without --settings: Chipsift.ini beside the program, where the window keeps it; on Linux only when
    // Chipsift lies beside it, else the installed window's working folder.
    void defaultSettingsFile()
    {
        // A private copy of the program in place/bin lets the test decide which files sit beside
        // it. XDG_DATA_HOME and HOME point into the same temporary folder, so the user's real
        // settings are never read.
        QTemporaryDir place;
        QVERIFY(place.isValid());
#ifdef Q_OS_WIN
        const QString program = place.filePath(QStringLiteral("bin/chipsift-query.exe"));
#else
        const QString program = place.filePath(QStringLiteral("bin/chipsift-query"));
#endif
        QVERIFY(QDir().mkpath(place.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(QStringLiteral(CHIPSIFT_QUERY), program));
        QVERIFY(QDir().mkpath(place.filePath(QStringLiteral("data/chipsift"))));
        QVERIFY(QDir().mkpath(place.filePath(QStringLiteral("home/.local/share/chipsift"))));
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        // These settings point the selected dsPIC type at a folder that does not exist. Reading a
        // file holding them shows up as an error, which reveals which file was read.
        const QByteArray nowhere = "[dsPIC]\r\nmC=C:\\Nowhere\r\n[TypeSelection]\r\nValue=1\r\n";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), place.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("HOME"), place.filePath(QStringLiteral("home")));
#ifdef Q_OS_WIN
        // Beside the program without Chipsift.exe; the Linux places are never read.
        QVERIFY(write(place.filePath(QStringLiteral("data/chipsift/Chipsift.ini")), nowhere));
        QVERIFY(write(place.filePath(QStringLiteral("home/.local/share/chipsift/Chipsift.ini")), nowhere));
        // Only this file selects the dsPIC type with its real folder. The dspic33 prefix therefore
        // succeeds only if the file beside the program is the one read.
        QVERIFY(write(place.filePath(QStringLiteral("bin/Chipsift.ini")), "[TypeSelection]\r\nValue=1\r\n"));
        const QueryRun beside = runProgram(program, {"mcus", "--prefix", "dspic33"}, environment);
        QCOMPARE(beside.lines(), QStringList{"dsPIC33FJ32MC204"});
        QCOMPARE(beside.err, QByteArray());

        // Replacing the file beside the program changes the answer, which shows that file is read
        // on each run.
        QVERIFY(write(place.filePath(QStringLiteral("bin/Chipsift.ini")), nowhere));
        const QueryRun changed = runProgram(program, {"mcus"}, environment);
        QVERIFY2(changed.err.contains("the Defs folder of mC - dsPIC does not exist: C:\\Nowhere"),
                 changed.err.constData());
        QCOMPARE(changed.exitCode, 2);

        // A missing default file leaves the defaults and the first type.
        QVERIFY(QFile::remove(place.filePath(QStringLiteral("bin/Chipsift.ini"))));
        // With no default file, nothing is set, so mC - PIC is selected and P18F4550 is found.
        QCOMPARE(runProgram(program, {"mcus", "--prefix", "p18f4550"}, environment).lines(), QStringList{"P18F4550"});
#else
        // On Linux, with no Chipsift beside the program, the file under XDG_DATA_HOME comes first.
        // Its Value=1 lets dspic33 find the dsPIC MCU.
        QVERIFY(write(place.filePath(QStringLiteral("data/chipsift/Chipsift.ini")), "[TypeSelection]\r\nValue=1\r\n"));
        QVERIFY(write(place.filePath(QStringLiteral("home/.local/share/chipsift/Chipsift.ini")), nowhere));

        QCOMPARE(runProgram(program, {"mcus", "--prefix", "dspic33"}, environment).lines(),
                 QStringList{"dsPIC33FJ32MC204"});

        // Without XDG_DATA_HOME, the file under HOME/.local/share is read. Its missing folder
        // makes the run fail with status 2, which shows that file was used.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        const QueryRun inHome = runProgram(program, {"mcus"}, environment);
        QVERIFY2(inHome.err.contains("the Defs folder of mC - dsPIC does not exist: C:\\Nowhere"),
                 inHome.err.constData());
        QCOMPARE(inHome.exitCode, 2);

        // A file named Chipsift beside the program makes bin/Chipsift.ini the default. Its Value=0
        // selects mC - PIC, so P18F4550 is found while the HOME file is ignored.
        QVERIFY(write(place.filePath(QStringLiteral("bin/Chipsift")), "#!/bin/sh\n"));
        QVERIFY(write(place.filePath(QStringLiteral("bin/Chipsift.ini")), "[TypeSelection]\r\nValue=0\r\n"));
        QCOMPARE(runProgram(program, {"mcus", "--prefix", "p18f4550"}, environment).lines(), QStringList{"P18F4550"});
#endif
    }

    // No run writes: the settings file, the prefix and the working folder stay as they were.
    void nothingWritten()
    {
        // An unreadable definition file is added so the runs also cover the path that reports a
        // broken file.
        writeSettings("[TypeSelection]\r\nValue=0\r\n");
        m_prefix->writeFile(picDefs() + QStringLiteral("\\P18F2550.mlk"), "<ALIAS>CAN</ALIAS>\r\n");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // XDG_DATA_HOME points into the working folder, so a file written to the default settings
        // place would appear there and fail the final check.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
#ifdef Q_OS_WIN
        // C: is the drive itself: the compilers' folder holds what the test made there.
        const QString prefix = m_prefix->host(QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika"));
#else
        // On Linux the whole prefix is snapshotted, so a write anywhere under C: shows up.
        const QString prefix = m_prefix->prefixPath();
#endif
        // One list covers both trees, and both must match afterwards, entry by entry.
        const QStringList before = treeSnapshot(prefix) + treeSnapshot(m_dir->path());
        const QList<QStringList> runs{{"types"},
                                      {"libraries", "--type", "all"},
                                      {"mcus"},
                                      {"show", "P18F452"},
                                      {"match", "--type", "all", "--lib", "ADC", "--near", "1"},
                                      {"match", "--lib", "ADC", "--format", "json"}};
        for (const QStringList &arguments : runs) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(work.path());
            process.start(QStringLiteral(CHIPSIFT_QUERY), arguments + QStringList{"--settings", settingsPath()});
            QVERIFY(process.waitForFinished());
            // Each run must print something, so the snapshots are compared after commands that
            // actually read the files.
            QVERIFY(!process.readAllStandardOutput().isEmpty());
        }
        const QStringList after = treeSnapshot(prefix) + treeSnapshot(m_dir->path());
        QCOMPARE(after, before);
        // The working folder must stay empty, with no file written by a command and no data folder
        // created by XDG_DATA_HOME.
        QCOMPARE(treeSnapshot(work.path()), QStringList{});
    }

    // Usage errors must add a pointer to --help after the message. That sets them apart from the
    // errors of a run that was understood but failed, which carry no such line.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << QStringLiteral("no command given");
        QTest::newRow("unknown command") << QStringList{"list"} << QStringLiteral("unknown command \"list\"");
        QTest::newRow("show without MCU") << QStringList{"show"} << QStringLiteral("show takes one MCU name");
        QTest::newRow("show with two MCUs")
                << QStringList{"show", "A", "B"} << QStringLiteral("show takes one MCU name");
        QTest::newRow("argument to mcus") << QStringList{"mcus", "P18"} << QStringLiteral("mcus takes no argument");
        QTest::newRow("--lib for mcus") << QStringList{"mcus", "--lib", "ADC"}
                                        << QStringLiteral("--lib does not apply to mcus");
        QTest::newRow("--prefix for libraries")
                << QStringList{"libraries", "--prefix", "P"} << QStringLiteral("--prefix does not apply to libraries");
        QTest::newRow("--near not a number") << QStringList{"match", "--near", "x"} << QStringLiteral("--near takes");
        QTest::newRow("--near negative") << QStringList{"match", "--near", "-1"} << QStringLiteral("--near takes");
        // "|" alone splits into two empty alternatives, so the requirement names no library.
        QTest::newRow("--lib of nothing") << QStringList{"match", "--lib", "|"} << QStringLiteral("names no library");
        QTest::newRow("unknown format") << QStringList{"mcus", "--format", "xml"}
                                        << QStringLiteral("unknown format \"xml\"");
        // --defs names a folder outside any type, so it cannot be combined with choosing a type.
        QTest::newRow("--defs with --type")
                << QStringList{"mcus", "--defs", "/", "--type", "mc-pic"} << QStringLiteral("does not go with --type");
        QTest::newRow("--defs for types")
                << QStringList{"types", "--defs", "/"} << QStringLiteral("--defs does not apply");
        QTest::newRow("unknown option") << QStringList{"mcus", "--bogus"} << QStringLiteral("bogus");
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QueryRun run = query(arguments);
        const QString err = QString::fromUtf8(run.err);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(err.contains(message) && err.contains(QStringLiteral("Try 'chipsift-query --help'")), qPrintable(err));
        QCOMPARE(run.exitCode, 2);
    }

    // Output that does not reach its file is a failure, not a shorter answer.
    void writeFailure_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("standard output closed") << QStringLiteral("closed");
#ifdef Q_OS_WIN
        QTest::newRow("a handle that takes no writes") << QStringLiteral("read-only");
#endif
    }
    void writeFailure()
    {
        QFETCH(QString, output);
        // mcus writes lines to standard output, so the failure comes from writing, not from an
        // empty answer.
        const QStringList arguments{"mcus", "--settings", settingsPath()};
#ifdef Q_OS_WIN
        // The full row is skipped on Windows, leaving only the closed handle and the read-only
        // handle.
        if (output == QLatin1String("full"))
            QSKIP("Windows has no device that is always full");
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QueryRun run = runWithStandardOutput(
                QStringLiteral(CHIPSIFT_QUERY), arguments,
                output == QLatin1String("closed") ? QString() : place.filePath(QStringLiteral("out.txt")));
#else
        // The shell passes the program's path as $0 and the rest as $@. exec makes the program
        // inherit standard output redirected to /dev/full, where every write fails because the
        // device reports no space, or closed by >&-.
        const QString shell = output == QLatin1String("full") ? QStringLiteral("exec \"$0\" \"$@\" > /dev/full")
                                                              : QStringLiteral("exec \"$0\" \"$@\" >&-");
        const QueryRun run = runProgram(QStringLiteral("/bin/sh"),
                                        QStringList{"-c", shell, QStringLiteral(CHIPSIFT_QUERY)} + arguments);
#endif
        // The message begins with this fixed text followed by the system's reason. The exit code
        // and the whole of standard error become the failure message.
        QVERIFY2(run.err.startsWith("chipsift-query: cannot write to standard output: "),
                 (QByteArray::number(run.exitCode) + " " + run.err).constData());
        QCOMPARE(run.exitCode, 2);
    }

    // A Linux path names that folder, blanks and periods at its end included, never the folder that
    // Windows' trimming would make of it.
    void defsHostPathExact_data()
    {
        // folder is the name as created on the host. trimmed is the name Windows would make of it,
        // and it holds a decoy MCU.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("trailing blank") << QStringLiteral("defs ") << QStringLiteral("defs");
        QTest::newRow("trailing period") << QStringLiteral("old.") << QStringLiteral("old");
        QTest::newRow("trailing periods and blank") << QStringLiteral("v2.. ") << QStringLiteral("v2");
    }
    void defsHostPathExact()
    {
        QFETCH(QString, folder);
        QFETCH(QString, trimmed);
#ifdef Q_OS_WIN
        QSKIP("Windows trims final blanks and periods from every name: it cannot hold such a folder");
#endif
        // WRONG sits in the trimmed folder, so an answer naming WRONG means the host path was
        // trimmed on its way through Windows path handling.
        writeDefinition(QStringLiteral("C:\\x\\") + trimmed, "WRONG", {"ADC"});
        // C:\x already exists from the write above, so only the exactly named subfolder is new.
        QVERIFY(QDir().mkpath(m_prefix->host(QStringLiteral("C:\\x\\")) + QLatin1Char('/') + folder));
        const QString host = m_prefix->host(QStringLiteral("C:\\x")) + QLatin1Char('/') + folder;
        QFile file(host + QStringLiteral("/RIGHT.mlk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(definitionFile({"ADC", "CAN"}));
        file.close();
        QCOMPARE(query({"mcus", "--defs", host}).lines(), QStringList{"RIGHT"});
        const QueryRun match = query({"match", "--defs", host, "--lib", "CAN"});
        QCOMPARE(match.lines(), QStringList{"RIGHT"});
        QCOMPARE(match.err, QByteArray());
        // show finds RIGHT without letter case, in the folder that --defs names exactly.
        QCOMPARE(query({"show", "right", "--defs", host}).lines(), (QStringList{"ADC", "CAN"}));
    }

    // A settings file named on the command line must be there and readable; only the default one
    // may be missing.
    void namedSettingsFile_data()
    {
        // The named file is replaced by each kind of unusable entry in turn. Every command must
        // refuse it, including a --defs run that would need no setting from it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("no such file");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("not a regular file");
        QTest::newRow("a pipe") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
        QTest::newRow("unreadable") << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
    }
    void namedSettingsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QString path = m_dir->filePath(QStringLiteral("named.ini"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
#ifdef Q_OS_WIN
            QSKIP("Windows has no named pipes among files");
#else
            // A named pipe would block a plain open for reading, so the program has to reject it
            // as not a regular file instead.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
        } else if (kind == QLatin1String("unreadable")) {
#ifdef Q_OS_WIN
            QSKIP("Windows does not take read access away through the permission bits");
#else
            // The superuser can read the file despite its permissions, so the check would find
            // nothing wrong.
            if (::geteuid() == 0)
                QSKIP("permissions do not stop the superuser");
#endif
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[TypeSelection]\r\nValue=1\r\n");
            file.close();
            // Write permission only for the owner, so opening for reading is refused with the
            // system's permission message.
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
        }
        // Even types and a --defs run read the named file first, so each of the three must fail
        // the same way.
        for (const QStringList &arguments :
             {QStringList{"mcus"}, QStringList{"mcus", "--defs", m_prefix->host(picDefs())}, QStringList{"types"}}) {
            const QueryRun run = runProgram(QStringLiteral(CHIPSIFT_QUERY),
                                            arguments + QStringList{"--settings", path});
            QCOMPARE(run.out, QByteArray());
            const QString err = QString::fromUtf8(run.err);
            QVERIFY2(err.startsWith(QStringLiteral("chipsift-query: the settings file ")) && err.contains(path)
                             && err.contains(problem),
                     qPrintable(err));
            QCOMPARE(run.exitCode, 2);
        }
    }

    // A folder that can be entered but not listed, or not even entered, is an error with its path and
    // the system's reason, never an empty answer.
    void listErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        // Mode 0100 lets the owner enter the folder but not list it. Mode 0 takes every access
        // away.
        QTest::newRow("Defs folder, enter only") << QStringList{"mcus"} << 0100;
        QTest::newRow("Defs folder, no access") << QStringList{"match", "--lib", "ADC"} << 0;
        QTest::newRow("all types") << QStringList{"libraries", "--type", "all"} << 0100;
        QTest::newRow("types") << QStringList{"types"} << 0100;
        // "<pic>" becomes picDefs' host path, the same folder the permissions are taken from.
        QTest::newRow("folder named by --defs") << QStringList{"mcus", "--defs", "<pic>"} << 0;
    }
    void listErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
#ifdef Q_OS_WIN
        Q_UNUSED(arguments);
        Q_UNUSED(mode);
        QSKIP("Windows does not take a folder's access away through the permission bits");
#else
        if (::geteuid() == 0)
            QSKIP("permissions do not stop the superuser");
        const QString host = m_prefix->host(picDefs());
        arguments.replaceInStrings(QStringLiteral("<pic>"), host);
        // The permissions change the real Defs folder of mC - PIC, which every command in the rows
        // reads.
        QCOMPARE(::chmod(QFile::encodeName(host).constData(), mode_t(mode)), 0);
        const QueryRun run = query(arguments);
        ::chmod(QFile::encodeName(host).constData(), 0755);
        QCOMPARE(run.err, ("chipsift-query: cannot list the folder " + host + ": Access is denied.\n").toUtf8());
        QCOMPARE(run.exitCode, 2);
#endif
    }

    // What is no regular file, or far larger than any definition file, is reported like an unreadable
    // file and the others are answered.
    void nonRegularOrHugeFiles_data()
    {
        // Each kind takes the name P18F9999.mlk in the Defs folder, and the other four MCUs must
        // still be answered.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("It is not a regular file");
        QTest::newRow("link to a device") << QStringLiteral("device") << QStringLiteral("It is not a regular file");
        QTest::newRow("far too large") << QStringLiteral("huge")
                                       << QStringLiteral("The file is larger than 16777216 bytes");
    }
    void nonRegularOrHugeFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_prefix->host(picDefs()) + QStringLiteral("/P18F9999.mlk");
        if (kind != QLatin1String("huge")) {
#ifdef Q_OS_WIN
            QSKIP("pipes and devices are no entries of a Windows folder");
#else
            const QByteArray encoded = QFile::encodeName(path);
            if (kind == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
            else
                QCOMPARE(::symlink("/dev/zero", encoded.constData()), 0);
#endif
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 17 MiB, one MiB above the 16777216-byte limit that the message names. resize makes a
            // sparse file, so no data is written.
            QVERIFY(file.resize(qint64(17) * 1024 * 1024));
        }
        const QueryRun run = query({"match", "--lib", "ADC"});
        // The three ADC MCUs from init are still answered despite the bad entry.
        QCOMPARE(run.lines(), (QStringList{"P16F877A", "P18F452", "P18F4550"}));
        const QString expected = reportedPath(picDefs() + QStringLiteral("\\P18F9999.mlk"))
                                 + QStringLiteral(": Cannot open file \"") + picDefs()
                                 + QStringLiteral("\\P18F9999.mlk\". ") + reason;
        QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("chipsift-query: ") + expected),
                 run.err.constData());
        // One line only, for the one bad entry.
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(run.exitCode, 2);
    }

    // Two files whose names differ in letter case only are two MCUs, each read from its own file.
    void caseDistinctFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("match the upper-case file")
                << QStringList{"match", "--lib", "UPPER", "--prefix", "p18f452"} << QStringList{"P18F452"};
        QTest::newRow("match the lower-case file")
                << QStringList{"match", "--lib", "lower", "--prefix", "p18f452"} << QStringList{"p18f452"};
        // P18F452 now holds UPPER only, so CAN and its second ADC are gone. ADC is down to 2, and
        // P16F84A's uart no longer has a capital twin.
        QTest::newRow("libraries count both") << QStringList{"libraries", "--type", "mc-pic"}
                                              << QStringList{"ADC\t2",  "EEPROM\t1",          "I2C\t2",   "lower\t1",
                                                             "uart\t1", "UART_Remappable\t1", "UPPER\t1", "USB\t1"};
        QTest::newRow("show the exact name") << QStringList{"show", "p18f452"} << QStringList{"lower"};
        QTest::newRow("show the other exact name") << QStringList{"show", "P18F452"} << QStringList{"UPPER"};
    }
    void caseDistinctFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
#ifdef Q_OS_WIN
        QSKIP("Windows' file system cannot hold two names that differ in letter case only");
#endif
        // This overwrites init's P18F452.mlk with a single-library definition, before it is
        // renamed.
        writeDefinition(picDefs(), "P18F452", {"UPPER"});
        // The rename keeps the UPPER file from being overwritten by the next write, whose name
        // differs only in case. The MCU is still P18F452, so the .mlk ending is recognized in any
        // letter case.
        QVERIFY(QFile::rename(m_prefix->host(picDefs()) + QStringLiteral("/P18F452.mlk"),
                              m_prefix->host(picDefs()) + QStringLiteral("/P18F452.MLK")));
        writeDefinition(picDefs(), "p18f452", {"lower"});
        const QueryRun run = query(arguments);
        QCOMPARE(run.lines(), lines);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
    }

    // A file name that is not UTF-8 (Latin-1 "B\xe9") is listed, matched and shown by its own name;
    // the byte that is no UTF-8 is written as U+F0E9, which a name given back in the same bytes meets.
    void nonUtf8FileName()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names files in UTF-16: no name is bytes that are not UTF-8");
#else
        // Written from raw bytes, because a QString would encode the name as UTF-8 and change it.
        const QByteArray name = QFile::encodeName(m_prefix->host(picDefs())) + "/P18F\xe9.mlk";
        FILE *raw = std::fopen(name.constData(), "wb");
        QVERIFY(raw);
        const QByteArray content = definitionFile({"ADC", "LATIN"});
        QCOMPARE(std::fwrite(content.constData(), 1, size_t(content.size()), raw), size_t(content.size()));
        std::fclose(raw);
        // Qt's own clean-up cannot name a file whose name is not UTF-8.
        const auto removeFile = qScopeGuard([&name] { ::unlink(name.constData()); });
        // The name the program prints: the byte that is not UTF-8 is mapped to this private-use
        // character.
        const QString listed = QStringLiteral("P18F") + QChar(0xF0E9);

        const QueryRun mcus = query({"mcus", "--prefix", "p18"});
        // The mapped name sorts after the two ASCII names because its last character is far above
        // ASCII.
        QCOMPARE(mcus.lines(), (QStringList{"P18F452", "P18F4550", listed}));
        const QueryRun match = query({"match", "--lib", "latin"});
        QCOMPARE(match.lines(), QStringList{listed});
        QCOMPARE(match.err, QByteArray());
        QCOMPARE(match.exitCode, 0);
        const QueryRun libraries = query({"libraries"});
        QVERIFY2(libraries.lines().contains(QStringLiteral("LATIN\t1")), libraries.out.constData());
        QCOMPARE(libraries.exitCode, 0);
        // The name as the shell passes it, in its own bytes.
        const QueryRun show = runProgram(
                QStringLiteral("/bin/sh"),
                {"-c", QStringLiteral("exec \"$0\" show \"$(printf 'p18f\\351')\" --settings \"$1\""),
                 QStringLiteral(CHIPSIFT_QUERY), settingsPath()});
        QCOMPARE(show.lines(), (QStringList{"ADC", "LATIN"}));
        QCOMPARE(show.exitCode, 0);
#endif
    }

    // Without --type, an MCU that the selected type lacks is looked up in every type and answered
    // as with --type all.
    void showWithoutType_data()
    {
        // BOTH is written into both types with different libraries. The answer shows which type
        // wins.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("mcu");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("err");
        // The MCU is not in the selected mC - PIC type, so every type is searched. The answer then
        // takes the --type all form, with the type caption on each line.
        QTest::newRow("in another type") << QByteArray() << QStringLiteral("dspic30f4011") << 0
                                         << QStringList{"mC - dsPIC\tADC", "mC - dsPIC\tCAN", "mC - dsPIC\tUART"}
                                         << QString();
        QTest::newRow("in the selected type only") << QByteArray() << QStringLiteral("P18F4550") << 0
                                                   << QStringList{"ADC", "I2C", "UART_Remappable", "USB"} << QString();
        // When the selected type has the MCU, only that type answers, without the type column,
        // even though the other type has it too.
        QTest::newRow("in both: the selected type answers")
                << QByteArray() << QStringLiteral("BOTH") << 0 << QStringList{"CAN"} << QString();
        // With Value=1 the dsPIC type is selected, and its BOTH answers with SPI.
        QTest::newRow("in both, the other selected") << QByteArray("[TypeSelection]\r\nValue=1\r\n")
                                                     << QStringLiteral("BOTH") << 0 << QStringList{"SPI"} << QString();
        QTest::newRow("in no type") << QByteArray() << QStringLiteral("P99") << 2 << QStringList{}
                                    << QStringLiteral("chipsift-query: unknown MCU \"P99\" in mC - PIC, mC - dsPIC\n");
    }
    void showWithoutType()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, mcu);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(QString, err);
        if (!settings.isEmpty())
            writeSettings(settings);
        writeDefinition(picDefs(), "BOTH", {"CAN"});
        writeDefinition(dspicDefs(), "BOTH", {"SPI"});
        const QueryRun run = query({"show", mcu});
        QCOMPARE(run.lines(), lines);
        QCOMPARE(QString::fromUtf8(run.err), err);
        QCOMPARE(run.exitCode, exitCode);
    }

    // A library name cut inside a surrogate pair (255 units, the last a high surrogate) is written
    // with U+FFFD in its place, so that strict JSON parsers take the output.
    void loneSurrogates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << QStringLiteral("json");
        QTest::newRow("csv") << QStringLiteral("csv");
        QTest::newRow("text") << QStringLiteral("text");
    }
    void loneSurrogates()
    {
        QFETCH(QString, format);
        // 254 letters plus a four-byte UTF-8 character, which UTF-16 holds as two units: 256 units
        // in all. Cut at 255, the name keeps only the high surrogate.
        const QString cut = QString(254, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
        m_prefix->writeFile(picDefs() + QStringLiteral("\\P10.mlk"),
                            definitionFile({cut}, platform::TextEncoding::Utf8));
        const QueryRun run = query({"show", "P10", "--format", format});
        QCOMPARE(run.exitCode, 0);
        // The strict decoder rejects any byte sequence that is not valid UTF-8, which includes an
        // encoded lone surrogate.
        QStringDecoder strict(QStringDecoder::Utf8);
        const QString text = strict(run.out);
        QVERIFY(!strict.hasError());
        // A JSON escape of the lone high surrogate, in either letter case, would also be output
        // that strict parsers reject.
        QVERIFY2(!run.out.contains("\\ud83d") && !run.out.contains("\\uD83D"), run.out.constData());
        QVERIFY2(text.contains(QString(254, QLatin1Char('a')) + QChar::ReplacementCharacter), run.out.constData());
        if (format == QLatin1String("json")) {
            const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.at(0)["library"].toString(), QString(254, QLatin1Char('a')) + QChar::ReplacementCharacter);
        }
    }

    // Past the most names one search delivers, the error names the folder and says why.
    void tooManyFiles()
    {
#ifdef Q_OS_WIN
        // Wine reads the whole folder for each name it creates there, to find one that differs in letter
        // case only: 65,536 files take longer than the five minutes a test function may take.
        if (runsUnderWine())
            QSKIP("Wine makes tens of thousands of files in one folder too slowly");
#endif
        const QString host = m_prefix->host(QStringLiteral("C:\\Many"));
        QVERIFY(QDir().mkpath(host));
        // Indexes 0 to 65535 make 65,536 files, one more than the limit the message names.
        for (int i = 0; i <= 65535; ++i)
            QVERIFY(createEmptyFile(host + QStringLiteral("/M%1.mlk").arg(i)));
        const QueryRun run = query({"mcus", "--defs", host});
        // When the limit is passed, nothing is listed, not even the first 65,535 names.
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("chipsift-query: the folder %1 holds more than 65,535 definition files, the most "
                                "that one file search of Chipsift delivers\n")
                         .arg(reportedPath(QStringLiteral("C:\\Many"))));
        QCOMPARE(run.exitCode, 2);
    }

    // A failure that is none of the query's own errors still ends the run with its message and
    // status 2: here the reading threads cannot start.
    void threadsThatCannotStart()
    {
#ifdef Q_OS_WIN
        QSKIP("the stack limit of new threads is a POSIX limit");
#else
        // With a single core no reading thread is started, so the limit on new threads would never
        // be hit.
        if (QThread::idealThreadCount() < 2)
            QSKIP("on one core the files are read without a thread of their own");
        const QueryRun run = runWithoutThreads(QStringLiteral(CHIPSIFT_QUERY),
                                               {"match", "--lib", "ADC", "--settings", settingsPath()});
        QCOMPARE(run.out, QByteArray());
        // The message is a single line starting with the program's name, whatever text the failure
        // gave.
        QVERIFY2(run.err.startsWith("chipsift-query: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 run.err.constData());
        QCOMPARE(run.exitCode, 2);
#endif
    }

    void helpAndVersion()
    {
        const QueryRun help = runProgram(QStringLiteral(CHIPSIFT_QUERY), {"--help"});
        QCOMPARE(help.exitCode, 0);
        const QString text = QString::fromUtf8(help.out);
        // The help must mention every option, the examples, the exit statuses and the default
        // settings file's name.
        for (const char *expected : {"--type", "--defs", "--settings", "--prefix", "--lib", "--near", "--format",
                                     "Examples:", "chipsift-query match --type all", "Exit status:", "Chipsift.ini"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        const QueryRun version = runProgram(QStringLiteral(CHIPSIFT_QUERY), {"--version"});
        QVERIFY2(version.out.startsWith("chipsift-query "), version.out.constData());
        QCOMPARE(version.exitCode, 0);
    }
};

// No GUI application is made. The tests only start processes and read files.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
