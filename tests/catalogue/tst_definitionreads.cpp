// SPDX-License-Identifier: MIT
#include "catalogue/DefinitionReads.h"
#include "catalogue/McuDefinition.h"

#include "platform/Errors.h"

#include "DefinitionFile.h"
#include "TestPrefix.h"

#include <QtTest>

#include <optional>
#include <stdexcept>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

using namespace catalogue;

// readDefinitions on real files in the current directory (C:\Defs): whatever the number of reading
// threads, every result is handed over once, in list order, the same as ReadMcuLibraries gives it.
class TestDefinitionReads : public QObject {
    Q_OBJECT

private:
    std::optional<TestPrefix> m_prefix;

    // MCUs M0, M1, ... whose libraries differ from one to the next; the one at broken (if any) has
    // no start marker, and its file name is asked for without extension, the others with it.
    QStringList writeMcus(int count, int broken) const
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            const QString mcu = QStringLiteral("M%1").arg(i);
            const QByteArray bytes = i == broken ? QByteArray("<ALIAS>CAN</ALIAS>\r\n")
                                                 : definitionFile({QStringLiteral("L%1").arg(i % 7),
                                                                   QStringLiteral("CAN"), QString::number(i)});
            m_prefix->writeFile(QStringLiteral("C:\\Defs\\") + mcu + QStringLiteral(".mlk"), bytes);
            names.append(i % 2 ? mcu : mcu + QStringLiteral(".mlk"));
        }
        return names;
    }

    // What the sequential reader gives for a name: its libraries, or its error's message.
    static QString expectedOf(const QString &name)
    {
        QStringList libraries;
        try {
            ReadMcuLibraries(name, libraries);
        } catch (const platform::Error &error) {
            return QStringLiteral("error: ") + error.message();
        }
        return libraries.join(u'|');
    }
    static QString outcomeOf(const DefinitionRead &read)
    {
        try {
            return read.librariesOrThrow().join(u'|');
        } catch (const platform::Error &error) {
            return QStringLiteral("error: ") + error.message();
        }
    }

private slots:
    void init()
    {
        m_prefix.emplace();
        QVERIFY(m_prefix->isValid());
        m_prefix->enter(QStringLiteral("C:\\Defs"));
    }
    void cleanup() { m_prefix.reset(); }

    void everyResultInListOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("broken"); // -1: none
        QTest::addColumn<int>("readers");
        QTest::newRow("no file") << 0 << -1 << 2;
        QTest::newRow("one file, one reader") << 1 << -1 << 1;
        QTest::newRow("one file, two readers") << 1 << -1 << 2;
        QTest::newRow("more readers than files") << 3 << -1 << 16;
        QTest::newRow("many files, one reader") << 150 << -1 << 1;
        QTest::newRow("many files, two readers") << 150 << -1 << 2;
        QTest::newRow("many files, eight readers") << 150 << -1 << 8;
        QTest::newRow("error in the middle, two readers") << 150 << 77 << 2;
        QTest::newRow("error in the middle, eight readers") << 150 << 77 << 8;
        QTest::newRow("error in the first file") << 150 << 0 << 4;
        QTest::newRow("error in the last file") << 150 << 149 << 4;
        QTest::newRow("error in the only file") << 1 << 0 << 4;
    }
    void everyResultInListOrder()
    {
        QFETCH(int, count);
        QFETCH(int, broken);
        QFETCH(int, readers);
        const QStringList names = writeMcus(count, broken);
        QStringList expected;
        for (const QString &name : names)
            expected.append(expectedOf(name));

        for (int run = 0; run < 20; ++run) {
            QStringList handedOver;
            readDefinitions(
                    names,
                    [&](qsizetype index, const DefinitionRead &read) {
                        if (index != handedOver.size())
                            handedOver.append(QStringLiteral("out of order: %1").arg(index));
                        handedOver.append(outcomeOf(read));
                        return true;
                    },
                    readers);
            QCOMPARE(handedOver, expected);
        }
        if (broken >= 0)
            QCOMPARE(expected.at(broken), QStringLiteral("error: List index out of bounds (2)"));
    }

    void missingFileIsAnError()
    {
        writeMcus(3, -1);
        QStringList handedOver;
        readDefinitions(
                {"M0", "gone", "M2"},
                [&](qsizetype, const DefinitionRead &read) {
                    handedOver.append(outcomeOf(read));
                    return true;
                },
                2);
        QCOMPARE(handedOver.size(), 3);
        QVERIFY2(handedOver.at(1).startsWith(QStringLiteral("error: Cannot open file \"C:\\Defs\\gone.mlk\".")),
                 qPrintable(handedOver.at(1)));
        QCOMPARE(handedOver.at(2), expectedOf(QStringLiteral("M2")));
    }

    // A take that says stop gets nothing more, and the reading returns with the threads done.
    void stopsWhenTakeSaysSo_data()
    {
        QTest::addColumn<int>("readers");
        QTest::newRow("one reader") << 1;
        QTest::newRow("two readers") << 2;
        QTest::newRow("eight readers") << 8;
    }
    void stopsWhenTakeSaysSo()
    {
        QFETCH(int, readers);
        const QStringList names = writeMcus(200, -1);
        QList<qsizetype> seen;
        readDefinitions(
                names,
                [&](qsizetype index, const DefinitionRead &) {
                    seen.append(index);
                    return index < 9;
                },
                readers);
        QCOMPARE(seen, (QList<qsizetype>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void exceptionOfTakeLeaves()
    {
        const QStringList names = writeMcus(200, -1);
        qsizetype last = -1;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, readDefinitions(
                                                             names,
                                                             [&](qsizetype index, const DefinitionRead &) {
                                                                 last = index;
                                                                 if (index == 5)
                                                                     throw std::runtime_error("stop here");
                                                                 return true;
                                                             },
                                                             4));
        QCOMPARE(last, qsizetype(5));
    }

    // A reading whose threads cannot start fails before it reads, and leaves nothing behind for
    // the next one, which reads with the threads kept from before and those it starts.
    void threadsThatCannotStartLeaveTheNextReadingWhole()
    {
#ifdef Q_OS_WIN
        QSKIP("the default stack of new threads is set through glibc");
#else
        const QStringList names = writeMcus(60, -1);
        QStringList expected;
        for (const QString &name : names)
            expected.append(expectedOf(name));
        const auto readAll = [&](int readers) {
            QStringList handedOver;
            readDefinitions(
                    names,
                    [&](qsizetype, const DefinitionRead &read) {
                        handedOver.append(outcomeOf(read));
                        return true;
                    },
                    readers);
            return handedOver;
        };
        QCOMPARE(readAll(4), expected); // threads kept from here on

        pthread_attr_t huge;
        pthread_attr_t usual;
        QCOMPARE(pthread_getattr_default_np(&usual), 0);
        QCOMPARE(pthread_attr_init(&huge), 0);
        QCOMPARE(pthread_attr_setstacksize(&huge, size_t(1) << 46), 0);
        QCOMPARE(pthread_setattr_default_np(&huge), 0);
        bool refused = false;
        try {
            readAll(64);
        } catch (const std::system_error &) {
            refused = true;
        }
        QCOMPARE(pthread_setattr_default_np(&usual), 0);
        pthread_attr_destroy(&huge);
        pthread_attr_destroy(&usual);
        QVERIFY(refused);

        QCOMPARE(readAll(4), expected);
        QCOMPARE(readAll(64), expected);
#endif
    }

    // One reader per core while the files are in memory; many reads in flight once a file looked at
    // (the first of each quarter of the list) would come from the disk.
    void readersFollowWhetherFilesAreInMemory_data()
    {
        QTest::addColumn<int>("onDisk");
        QTest::addColumn<bool>("many");
        QTest::newRow("all in memory") << -1 << false;
        QTest::newRow("the first on disk") << 0 << true;
        QTest::newRow("the first of the second half on disk") << 4 << true;
        QTest::newRow("one not looked at on disk") << 5 << false;
    }
    void readersFollowWhetherFilesAreInMemory()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows does not tell whether a file is in memory");
#else
        QFETCH(int, onDisk);
        QFETCH(bool, many);
        const QStringList names = writeMcus(8, -1);
        QStringList fullPaths;
        for (const QString &name : names)
            fullPaths.append(definitionFilePath(name));
        if (onDisk >= 0) {
            // Written out, then let go of: the next read would have to wait for the disk.
            const QByteArray host = QFile::encodeName(m_prefix->host(fullPaths.at(onDisk)));
            const int fd = ::open(host.constData(), O_RDONLY);
            QVERIFY(fd >= 0);
            QCOMPARE(::fdatasync(fd), 0);
            QCOMPARE(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
            ::close(fd);
        }
        const int cores = QThread::idealThreadCount();
        QCOMPARE(definitionReadersFor(fullPaths), many ? std::max(cores, 16) : cores);
#endif
    }
};

QTEST_GUILESS_MAIN(TestDefinitionReads)
#include "tst_definitionreads.moc"
