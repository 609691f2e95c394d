// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// One benchmark run over the definition files of a host directory: each step is repeated and its
// best time kept, the steps interleaved so that drift of the machine hits them alike.
// The MCUs ticked for the counts beside the library list, at most.
constexpr int CountedMcus = 1500;

struct BenchFigures {
    int files = 0;
    qint64 bytes = 0;
    double floorMs = 0;         // open and read every definition file whole, nothing else, one thread
    double floorAllCoresMs = 0; // the same, the files shared out over one thread per core
    double renewalMs = 0;       // the renewal's scan, then both catalogue files written
    double matchMs = 0;         // every MCU and three libraries ticked
    double loadMs = 0;          // both catalogue files loaded
    double countsMs = 0;        // the counts beside the library list: CountedMcus MCUs and one library ticked
    int countedMcus = 0;
    int matched = 0;
    QStringList tickedLibraries;
};

// Works through Windows paths: WINEPREFIX is set to a fresh, empty prefix (so Z: is "/") and the
// current directory to hostDir. Catalogue files go to a temporary folder. With cold, the page
// cache is dropped before every timed step (which needs root; see canDropCaches), and loading is
// not timed.
BenchFigures runBenchmark(const QString &hostDir, int repetitions, bool cold = false);

// Whether this process may drop the page cache (writing /proc/sys/vm/drop_caches).
bool canDropCaches();

// The near-miss window's search over every installed compiler: each subfolder of hostDir stands for
// one compiler type's Defs folder. Timed from the listing of the folders to the last answer, with
// three libraries required and one missing allowed.
struct SearchFigures {
    int types = 0;
    int files = 0;
    qint64 bytes = 0;
    double floorMs = 0; // every file of every type read whole, one thread
    double searchMs = 0;
    int answers = 0;
};
SearchFigures runEveryTypeSearch(const QString &hostDir, int repetitions, bool cold = false);
