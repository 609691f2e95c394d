// SPDX-License-Identifier: MIT
#include "BenchRun.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/LibraryCounts.h"
#include "catalogue/LibraryMatch.h"
#include "catalogue/McuDefinition.h"
#include "catalogue/NearMissSearch.h"
#include "catalogue/Renewal.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A buffer that starts on a memory page, reused for every file. The system copies a file into
// memory that starts 1 to 31 bytes into a page at a third of the speed (AMD EPYC, page-aligned
// page cache; docs/benchmark-log.md), and a vector's data may start 16 bytes in: the floor would
// then be slower than plain reading is. Mapped apart from the allocator, so that the floor's
// buffers leave nothing behind in the peak memory that the program's steps are measured by.
class PageBuffer {
public:
    PageBuffer() = default;
    PageBuffer(const PageBuffer &) = delete;
    PageBuffer &operator=(const PageBuffer &) = delete;
    ~PageBuffer() { unmap(); }

    char *room(size_t size)
    {
        if (size > m_size) {
            unmap();
            void *data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (data == MAP_FAILED)
                throw std::runtime_error("cannot map a buffer");
            m_data = static_cast<char *>(data);
            m_size = size;
        }
        return m_data;
    }

private:
    void unmap()
    {
        if (m_data)
            ::munmap(m_data, m_size);
    }

    char *m_data = nullptr;
    size_t m_size = 0;
};

// The least a program can do with the files: open, read whole, close. The buffer is reused, so
// this is the plain cost of the system calls and the copy out of the page cache.
qint64 readFile(const QByteArray &path, PageBuffer &buffer)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    const size_t room = size_t(info.st_size) + 1;
    char *data = buffer.room(room);
    qint64 total = 0;
    ssize_t got;
    while ((got = ::read(fd, data, room)) > 0)
        total += got;
    ::close(fd);
    return total;
}

qint64 readAllFiles(const std::vector<QByteArray> &hostPaths, PageBuffer &buffer)
{
    qint64 total = 0;
    for (const QByteArray &path : hostPaths)
        total += readFile(path, buffer);
    return total;
}

// A buffer for each thread of the floors, kept for the whole run: the first round maps them.
struct FloorBuffers {
    std::vector<PageBuffer> perThread = std::vector<PageBuffer>(size_t(QThread::idealThreadCount()));
};

// The same reading with one thread per core (this one among them), each taking the next file.
void readAllFilesOnAllCores(const std::vector<QByteArray> &hostPaths, FloorBuffers &buffers)
{
    std::atomic<size_t> next = 0;
    const auto readShare = [&](PageBuffer &buffer) {
        for (size_t i = next++; i < hostPaths.size(); i = next++)
            readFile(hostPaths[i], buffer);
    };
    std::vector<std::jthread> others;
    for (size_t thread = 1; thread < buffers.perThread.size(); ++thread)
        others.emplace_back(readShare, std::ref(buffers.perThread[thread]));
    readShare(buffers.perThread[0]);
}

// Empties the page cache (and the cached directory entries), as after a reboot.
void dropCaches()
{
    ::sync();
    FILE *control = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!control || std::fputs("3\n", control) < 0 || std::fclose(control) != 0)
        throw std::runtime_error("cannot write /proc/sys/vm/drop_caches");
}

double millisecondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Three libraries a user might well ask for together; the first three of the list if the data
// lack one of them.
QStringList threeLibraries(const QStringList &libraries)
{
    const QStringList wanted = {QStringLiteral("ADC"), QStringLiteral("I2C"), QStringLiteral("UART")};
    for (const QString &name : wanted) {
        if (!libraries.contains(name))
            return libraries.mid(0, 3);
    }
    return wanted;
}

} // namespace

bool canDropCaches()
{
    return ::access("/proc/sys/vm/drop_caches", W_OK) == 0;
}

// A fresh, empty Wine prefix for the run (Z: is "/"), in a temporary folder that also takes the
// catalogue files.
void useFreshPrefix(const QTemporaryDir &work)
{
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("prefix")))
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("WINEPREFIX", QFile::encodeName(work.filePath(QStringLiteral("prefix"))));
}

std::vector<QByteArray> definitionFilesOf(const QDir &dir)
{
    std::vector<QByteArray> hostPaths;
    // An iterator, not entryList: that keeps a file information object per entry, megabytes for
    // ten thousand files, which would count in the peak memory.
    QStringList names;
    for (QDirIterator it(dir.path(), {QStringLiteral("*.mlk")}, QDir::Files); it.hasNext();)
        names.append(it.nextFileInfo().fileName());
    names.sort();
    for (const QString &name : names)
        hostPaths.push_back(QFile::encodeName(dir.absoluteFilePath(name)));
    return hostPaths;
}

SearchFigures runEveryTypeSearch(const QString &hostDir, int repetitions, bool cold)
{
    QTemporaryDir work;
    useFreshPrefix(work);
    SearchFigures figures;
    QStringList defsDirs;
    std::vector<QByteArray> allFiles;
    const QDir dir(hostDir);
    for (const QString &type : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir typeDir(dir.filePath(type));
        const std::vector<QByteArray> files = definitionFilesOf(typeDir);
        allFiles.insert(allFiles.end(), files.begin(), files.end());
        defsDirs.append(platform::windowsPath(typeDir.absolutePath()));
    }
    figures.files = int(allFiles.size());
    PageBuffer buffer;
    figures.bytes = readAllFiles(allFiles, buffer); // also warms the page cache
    figures.types = int(defsDirs.size());
    const QStringList required = {QStringLiteral("ADC"), QStringLiteral("I2C"), QStringLiteral("UART")};
    figures.floorMs = figures.searchMs = std::numeric_limits<double>::max();
    for (int round = 0; round < repetitions; ++round) {
        if (cold)
            dropCaches();
        figures.floorMs = std::min(figures.floorMs, millisecondsOf([&] { readAllFiles(allFiles, buffer); }));
        if (cold)
            dropCaches();
        figures.searchMs = std::min(
                figures.searchMs, millisecondsOf([&] {
                    QList<catalogue::SearchSource> sources;
                    for (const QString &defsDir : defsDirs)
                        sources.append(catalogue::sourceOfFolder(platform::fileNamePart(defsDir), defsDir));
                    catalogue::NearMissSearch search(sources, required, 1);
                    while (!search.progress().finished)
                        std::this_thread::sleep_for(std::chrono::microseconds(50));
                    figures.answers = int(search.answers().ordered().size());
                }));
    }
    return figures;
}

BenchFigures runBenchmark(const QString &hostDir, int repetitions, bool cold)
{
    QTemporaryDir work;
    useFreshPrefix(work);

    const QDir dir(hostDir);
    const std::vector<QByteArray> hostPaths = definitionFilesOf(dir);

    BenchFigures figures;
    figures.files = int(hostPaths.size());
    FloorBuffers buffers;
    figures.bytes = readAllFiles(hostPaths, buffers.perThread[0]); // also warms the page cache

    platform::setCurrentDirectory(platform::windowsPath(dir.absolutePath()));
    const catalogue::CataloguePaths paths = catalogue::cataloguePathsOf(platform::windowsPath(work.path()),
                                                                        QStringLiteral("mC - PIC"));
    catalogue::RenewalResult scanned;

    // The catalogue as a renewal finds it, for a cold match that comes first.
    scanned = catalogue::scanDefinitionFiles();
    const auto timed = [cold](double &best, const std::function<void()> &step) {
        if (cold)
            dropCaches();
        best = std::min(best, millisecondsOf(step));
    };
    figures.floorMs = figures.floorAllCoresMs = figures.renewalMs = figures.matchMs = figures.loadMs =
            figures.countsMs = std::numeric_limits<double>::max();
    for (int round = 0; round < repetitions; ++round) {
        timed(figures.floorMs, [&] { readAllFiles(hostPaths, buffers.perThread[0]); });
        timed(figures.floorAllCoresMs, [&] { readAllFilesOnAllCores(hostPaths, buffers); });
        timed(figures.renewalMs, [&] {
            scanned = catalogue::scanDefinitionFiles();
            const catalogue::CatalogueStore store;
            store.saveMcus(paths.mcus, scanned.mcus);
            store.saveLibraries(paths.libraries, scanned.libraries);
        });
        figures.tickedLibraries = threeLibraries(scanned.libraries);
        timed(figures.matchMs, [&] {
            figures.matched = 0;
            catalogue::matchMcus(scanned.mcus, figures.tickedLibraries, [&](const QString &) { ++figures.matched; });
        });
        QStringList countedPaths;
        for (const QString &mcu : scanned.mcus.mid(0, CountedMcus))
            countedPaths.append(catalogue::definitionFilePath(mcu));
        figures.countedMcus = int(countedPaths.size());
        timed(figures.countsMs, [&] {
            catalogue::countTickedLibraries(countedPaths, scanned.libraries, figures.tickedLibraries.mid(0, 1),
                                            [] { return false; });
        });
        if (!cold) {
            timed(figures.loadMs, [&] {
                catalogue::CatalogueStore store;
                store.loadMcus(paths.mcus);
                store.loadLibraries(paths.libraries);
            });
        }
    }
    return figures;
}
