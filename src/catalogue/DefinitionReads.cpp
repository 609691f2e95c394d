// SPDX-License-Identifier: MIT
#include "DefinitionReads.h"

#include "KeptThreads.h"
#include "McuDefinition.h"

#include "platform/TextFile.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace catalogue {

namespace {

// Results that may wait for the calling thread, per reading thread: enough that a reader seldom
// waits while the calling thread reads a file of its own, few enough that memory stays flat. With
// eight, a new process's twelve readers waited so often that a match took a third longer.
constexpr qsizetype WaitingPerReader = 32;

// A file that is not in memory holds its reading thread until the disk has delivered it, and a disk
// (a solid-state one most of all) answers many requests at once; with the files in memory, threads
// beyond the cores would only take turns. Sixteen reads in flight took a virtual machine's disk to
// its throughput; more gained nothing (docs/benchmark-log.md).
constexpr int ReadsInFlight = 16;
// Files looked at to tell whether the files are in memory: few, as each costs three system calls.
constexpr qsizetype Probes = 4;

DefinitionRead readFile(const QString &fullPath)
{
    DefinitionRead read;
    try {
        read.libraries = definitionFileLibraries(fullPath);
    } catch (...) {
        read.error = std::current_exception();
    }
    return read;
}

// The files of one readDefinitions call, claimed in list order by the reading threads. A claimed
// file's result waits in the ring slot of its index until the calling thread has handed it over.
// Nothing is locked: a file is claimed by counting up, and a thread sleeps only while it has nothing
// to do (the calling thread on a result not yet read, a reader on a slot still taken), so the
// readers never wait for each other.
class ReadQueue {
public:
    ReadQueue(QStringList fullPaths, qsizetype ringSize)
        : m_fullPaths(std::move(fullPaths))
        , m_slots(size_t(ringSize))
    {
    }

    // A helper thread's work: files until none is left or the reading stops.
    void readFiles()
    {
        for (;;) {
            const qsizetype index = m_next.fetch_add(1);
            if (index >= m_fullPaths.size() || !waitForSlot(index))
                return;
            read(index);
        }
    }

    // The calling thread's turn: the result of index, reading later files while it is not ready.
    // The slot is written only by the thread that read it and only reused after handedOver, so the
    // result may be used as it is.
    const DefinitionRead &resultOf(qsizetype index)
    {
        Slot &slot = slotOf(index);
        for (qsizetype filled = slot.filled.load(); filled != index; filled = slot.filled.load()) {
            if (!readNextIfFree())
                slot.filled.wait(filled);
        }
        return slot.read;
    }

    // Frees index's slot for a file further on.
    void handedOver(qsizetype index)
    {
        slotOf(index).read = DefinitionRead();
        m_handedOver.store(index + 1);
        m_handedOver.notify_all();
    }

    // No file is claimed after this; files being read are finished.
    void stop()
    {
        m_stopped.store(true);
        // Wakes the readers that wait for a slot; they see the stop before they read.
        m_handedOver.store(m_fullPaths.size() + qsizetype(m_slots.size()));
        m_handedOver.notify_all();
    }

private:
    // Its own cache line, so that one slot's writer does not slow down its neighbour's.
    struct alignas(64) Slot {
        DefinitionRead read;
        std::atomic<qsizetype> filled = -1; // the index whose result read holds
    };

    Slot &slotOf(qsizetype index) { return m_slots[size_t(index) % m_slots.size()]; }

    // Waits until index's slot has been handed over; false when the reading stopped.
    bool waitForSlot(qsizetype index)
    {
        for (qsizetype done = m_handedOver.load(); index >= done + qsizetype(m_slots.size());
             done = m_handedOver.load())
            m_handedOver.wait(done);
        return !m_stopped.load();
    }

    // The calling thread claims the next file when its slot is free, never waiting for one.
    bool readNextIfFree()
    {
        const qsizetype limit = std::min(m_fullPaths.size(), m_handedOver.load() + qsizetype(m_slots.size()));
        qsizetype next = m_next.load();
        while (next < limit) {
            if (m_next.compare_exchange_weak(next, next + 1)) {
                read(next);
                return true;
            }
        }
        return false;
    }

    void read(qsizetype index)
    {
        Slot &slot = slotOf(index);
        slot.read = readFile(m_fullPaths.at(index));
        slot.filled.store(index);
        slot.filled.notify_one();
    }

    const QStringList m_fullPaths;
    std::vector<Slot> m_slots;
    std::atomic<qsizetype> m_next = 0;       // the first file not claimed
    std::atomic<qsizetype> m_handedOver = 0; // the first result not handed over
    std::atomic<bool> m_stopped = false;
};

} // namespace

int definitionReadersFor(const QStringList &fullPaths)
{
    // The cores this process may run on, which a container or taskset may make fewer than the machine's.
    const int cores = QThread::idealThreadCount();
    const qsizetype count = fullPaths.size();
    for (qsizetype probe = 0; probe < std::min(count, Probes); ++probe) {
        if (!platform::fileStartInMemory(fullPaths.at(probe * count / Probes)))
            return std::max(cores, ReadsInFlight);
    }
    return cores;
}

void readDefinitions(const QStringList &mcuNames,
                     const std::function<bool(qsizetype index, const DefinitionRead &read)> &take, int readers)
{
    // Resolved here, so that no other thread asks for the current directory.
    QStringList fullPaths;
    fullPaths.reserve(mcuNames.size());
    for (const QString &name : mcuNames)
        fullPaths.append(definitionFilePath(name));
    readDefinitionFiles(fullPaths, take, readers);
}

void readDefinitionFiles(const QStringList &fullPaths,
                         const std::function<bool(qsizetype index, const DefinitionRead &read)> &take, int readers)
{
    if (fullPaths.isEmpty())
        return;
    const qsizetype fileCount = fullPaths.size();
    if (readers == ReadersForTheFiles)
        readers = definitionReadersFor(fullPaths);
    const qsizetype readerCount = std::clamp<qsizetype>(readers, 1, fileCount);
    ReadQueue queue(fullPaths, readerCount * WaitingPerReader);
    runWithHelpers(
            int(readerCount - 1), [&queue] { queue.readFiles(); },
            [&] {
                // Stops the helpers, however this ends.
                const auto stopHelpers = qScopeGuard([&queue] { queue.stop(); });
                for (qsizetype index = 0; index < fileCount; ++index) {
                    if (!take(index, queue.resultOf(index)))
                        return;
                    queue.handedOver(index);
                }
            });
}

} // namespace catalogue
