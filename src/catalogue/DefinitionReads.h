// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace catalogue {

// One definition file's libraries, or the error that reading it raised.
struct DefinitionRead {
    QStringList libraries;
    std::exception_ptr error;

    // The libraries; rethrows the reading's error.
    const QStringList &librariesOrThrow() const
    {
        if (error)
            std::rethrow_exception(error);
        return libraries;
    }
};

// How many files readDefinitions reads at once unless told otherwise: one per core when a few files
// spread over the list are in memory already (the files of one folder mostly are or are not), else
// at least sixteen, so that the disk has many reads to answer at once.
int definitionReadersFor(const QStringList &fullPaths);
// readDefinitions' number of readers that asks definitionReadersFor.
constexpr int ReadersForTheFiles = 0;

// Reads the libraries of each named MCU (as ReadMcuLibraries names its file, relative to the current
// directory) and hands every result to take on the calling thread, in list order. An error is handed
// over as a value, never thrown here. When take returns false, no further result is handed over.
//
// The files are read by `readers` threads at once, the calling thread being one of them; each file
// wholly by one thread. Files after the one being handed over may already have been read, but only a
// bounded number of results wait, whatever the number of files. Names are resolved against the
// current directory before any thread starts; take must not change it. An exception thrown by take
// stops the reading and leaves readDefinitions once the other threads have finished their file.
void readDefinitions(const QStringList &mcuNames,
                     const std::function<bool(qsizetype index, const DefinitionRead &read)> &take,
                     int readers = ReadersForTheFiles);

// The same for files named by full paths, each read as named (no extension replaced).
void readDefinitionFiles(const QStringList &fullPaths,
                         const std::function<bool(qsizetype index, const DefinitionRead &read)> &take,
                         int readers = ReadersForTheFiles);

} // namespace catalogue
