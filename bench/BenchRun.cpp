#include "BenchRun.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/LibraryMatch.h"
#include "catalogue/Renewal.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// The least a program can do with the files: open, read whole, close. The buffer is reused, so
// this is the plain cost of the system calls and the copy out of the page cache.
qint64 readAllFiles(const std::vector<QByteArray> &hostPaths)
{
    std::vector<char> buffer;
    qint64 total = 0;
    for (const QByteArray &path : hostPaths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0)
            throw std::runtime_error("cannot open " + path.toStdString());
        buffer.resize(std::size_t(info.st_size) + 1);
        ssize_t got;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += got;
        ::close(fd);
    }
    return total;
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

BenchFigures runBenchmark(const QString &hostDir, int repetitions)
{
    QTemporaryDir work;
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("prefix")))
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("WINEPREFIX", QFile::encodeName(work.filePath(QStringLiteral("prefix"))));

    const QDir dir(hostDir);
    std::vector<QByteArray> hostPaths;
    for (const QString &name : dir.entryList({QStringLiteral("*.mlk")}, QDir::Files, QDir::Name))
        hostPaths.push_back(QFile::encodeName(dir.absoluteFilePath(name)));

    BenchFigures figures;
    figures.files = int(hostPaths.size());
    figures.bytes = readAllFiles(hostPaths); // also warms the page cache

    platform::setCurrentDirectory(platform::windowsPath(dir.absolutePath()));
    const CataloguePaths paths = cataloguePathsOf(platform::windowsPath(work.path()), QStringLiteral("mC - PIC"));
    RenewalResult catalogue;

    figures.floorMs = figures.renewalMs = figures.matchMs = figures.loadMs = std::numeric_limits<double>::max();
    for (int round = 0; round < repetitions; ++round) {
        figures.floorMs = std::min(figures.floorMs, millisecondsOf([&] { readAllFiles(hostPaths); }));
        figures.renewalMs = std::min(figures.renewalMs, millisecondsOf([&] {
            catalogue = scanDefinitionFiles();
            const CatalogueStore store;
            store.saveMcus(paths.mcus, catalogue.mcus);
            store.saveLibraries(paths.libraries, catalogue.libraries);
        }));
        figures.tickedLibraries = threeLibraries(catalogue.libraries);
        figures.matchMs = std::min(figures.matchMs, millisecondsOf([&] {
            figures.matched = 0;
            matchMcus(catalogue.mcus, figures.tickedLibraries, [&](const QString &) { ++figures.matched; });
        }));
        figures.loadMs = std::min(figures.loadMs, millisecondsOf([&] {
            CatalogueStore store;
            store.loadMcus(paths.mcus);
            store.loadLibraries(paths.libraries);
        }));
    }
    return figures;
}
