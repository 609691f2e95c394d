// SPDX-License-Identifier: MIT
// chipsift-bench: synthetic definition files and the speed of renewal, match and loading on them.
//
//   chipsift-bench --generate DIR [N] [KB] [--family pic|dspic|pic32] [--block-at F]
//                                            write N files (default 1000) of about KB KB (default 60),
//                                            with the MCU names of one family's compilers, the
//                                            library block ending at F of each file (default 0.9)
//   chipsift-bench [--cold] DIR              measure on the .mlk files of DIR; with --cold, also
//                                            with the page cache dropped before each step (root)
//   chipsift-bench --every-type [--cold] DIR the near-miss search over every subfolder of DIR as
//                                            one compiler type's Defs folder

#include "BenchRun.h"
#include "DefinitionGenerator.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>
#include <exception>

namespace {

constexpr int Repetitions = 20;
// Each cold run reads everything from the disk again: fewer of them.
constexpr int ColdRepetitions = 5;

int usage()
{
    std::fprintf(stderr, "usage: chipsift-bench --generate DIR [N] [KB] [--family pic|dspic|pic32] [--block-at F]\n"
                         "       chipsift-bench [--cold] DIR\n"
                         "       chipsift-bench --every-type [--cold] DIR\n");
    return 2;
}

// A positive whole number, or 0 when the text is not one.
int positiveNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

int generate(QStringList args)
{
    McuFamily family = McuFamily::Any;
    if (const qsizetype option = args.indexOf(QLatin1String("--family")); option >= 0) {
        if (option + 1 >= args.size() || !mcuFamilyNamed(args[option + 1], family))
            return usage();
        args.remove(option, 2);
    }
    int blockEndPermille = DefaultBlockEndPermille;
    if (const qsizetype option = args.indexOf(QLatin1String("--block-at")); option >= 0) {
        bool ok = false;
        const double fraction = option + 1 < args.size() ? args[option + 1].toDouble(&ok) : 0;
        if (!ok || fraction <= 0 || fraction > 1)
            return usage();
        blockEndPermille = int(fraction * 1000 + 0.5);
        args.remove(option, 2);
    }
    const int count = args.size() > 2 ? positiveNumber(args[2]) : 1000;
    const int meanKb = args.size() > 3 ? positiveNumber(args[3]) : 60;
    if (args.size() > 4 || count == 0 || meanKb == 0)
        return usage();
    const GeneratedData data = generateDefinitionFiles(args[1], count, meanKb, family, blockEndPermille);
    std::printf("wrote %d definition files, %.1f MB, to %s\n", data.files, double(data.bytes) / 1e6,
                qPrintable(args[1]));
    return 0;
}

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

int measure(const QString &dir, bool cold)
{
    const BenchFigures f = runBenchmark(dir, Repetitions);
    if (f.files == 0) {
        std::fprintf(stderr, "no .mlk files in %s\n", qPrintable(dir));
        return 1;
    }
    std::printf("definition files: %d (%.1f MB), best of %d runs\n", f.files, double(f.bytes) / 1e6, Repetitions);
    std::printf("floor: %.1f ms\n", f.floorMs);
    std::printf("floor-all-cores: %.1f ms\n", f.floorAllCoresMs);
    std::printf("renewal: %.1f ms\n", f.renewalMs);
    std::printf("match: %.1f ms (%d of %d MCUs have %s)\n", f.matchMs, f.matched, f.files,
                qPrintable(f.tickedLibraries.join(QStringLiteral(", "))));
    std::printf("load: %.1f ms\n", f.loadMs);
    std::printf("counts: %.1f ms (%d MCUs and %s ticked, every library of the list counted)\n", f.countsMs,
                f.countedMcus, qPrintable(f.tickedLibraries.value(0)));
    std::printf("peak memory: %.1f MB\n", peakMemoryMb());
    if (cold && !canDropCaches()) {
        std::printf("cold: skipped, dropping the page cache needs root\n");
    } else if (cold) {
        const BenchFigures c = runBenchmark(dir, ColdRepetitions, true);
        std::printf("cold, page cache dropped before each step, best of %d runs:\n", ColdRepetitions);
        std::printf("cold floor: %.1f ms\n", c.floorMs);
        std::printf("cold floor-all-cores: %.1f ms\n", c.floorAllCoresMs);
        std::printf("cold renewal: %.1f ms\n", c.renewalMs);
        std::printf("cold match: %.1f ms\n", c.matchMs);
        std::printf("cold counts: %.1f ms\n", c.countsMs);
        std::printf("cold renewal/floor: %.2f\n", c.renewalMs / c.floorMs);
        std::printf("cold match/floor: %.2f\n", c.matchMs / c.floorMs);
    }
    std::printf("renewal/floor: %.2f\n", f.renewalMs / f.floorMs);
    std::printf("match/floor: %.2f\n", f.matchMs / f.floorMs);
    return 0;
}

} // namespace

int measureEveryType(const QString &dir, bool cold)
{
    const SearchFigures warm = runEveryTypeSearch(dir, Repetitions);
    if (warm.files == 0) {
        std::fprintf(stderr, "no .mlk files in the subfolders of %s\n", qPrintable(dir));
        return 1;
    }
    std::printf("every-type search: %d types, %d definition files (%.1f MB), %d answers, best of %d runs\n", warm.types,
                warm.files, double(warm.bytes) / 1e6, warm.answers, Repetitions);
    std::printf("every-type floor: %.1f ms\n", warm.floorMs);
    std::printf("every-type search: %.1f ms\n", warm.searchMs);
    if (cold && !canDropCaches()) {
        std::printf("cold: skipped, dropping the page cache needs root\n");
    } else if (cold) {
        const SearchFigures c = runEveryTypeSearch(dir, ColdRepetitions, true);
        std::printf("cold every-type floor: %.1f ms (best of %d runs)\n", c.floorMs, ColdRepetitions);
        std::printf("cold every-type search: %.1f ms\n", c.searchMs);
        std::printf("cold search/floor: %.2f\n", c.searchMs / c.floorMs);
    }
    std::printf("search/floor: %.2f\n", warm.searchMs / warm.floorMs);
    return 0;
}

int main(int argc, char *argv[])
{
    // The renewal lets pending messages run once, as the program does; that needs an application.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (!args.isEmpty() && args[0] == QLatin1String("--generate"))
            return args.size() >= 2 ? generate(args) : usage();
        const bool everyType = !args.isEmpty() && args[0] == QLatin1String("--every-type");
        const QStringList measured = args.mid(everyType ? 1 : 0);
        const bool cold = !measured.isEmpty() && measured[0] == QLatin1String("--cold");
        const QStringList rest = measured.mid(cold ? 1 : 0);
        if (everyType)
            return rest.size() == 1 && !rest[0].startsWith(u'-') ? measureEveryType(rest[0], cold) : usage();
        return rest.size() == 1 && !rest[0].startsWith(u'-') ? measure(rest[0], cold) : usage();
    } catch (const std::exception &error) { // platform::Error too: its what() is the message
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
