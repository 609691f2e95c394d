#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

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

// Reads the libraries of each named MCU (as ReadMcuLibraries names its file, relative to the current
// directory) and hands every result to take on the calling thread, in list order. An error is handed
// over as a value, never thrown here. When take returns false, no further result is handed over.
void readDefinitions(const QStringList &mcuNames,
                     const std::function<bool(qsizetype index, const DefinitionRead &read)> &take);
