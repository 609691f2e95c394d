// SPDX-License-Identifier: MIT
#include "DefinitionReads.h"

#include "KeptThreads.h"
#include "McuDefinition.h"

#include "platform/TextFile.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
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

// Sleeps until a condition holds, woken by whoever makes it hold. The condition is asked without the
// lock first, and a thread that makes one hold pays for the lock only while someone sleeps.
// std::atomic::wait would do, but with mingw-w64's libstdc++ 12, which builds it without a futex, a
// reading under Wine waited for ever.
class WakeUp {
public:
    template <typename Ready>
    void waitUntil(const Ready &ready)
    {
        if (ready())
            return;
        std::unique_lock lock(m_mutex);
        // Counted before the condition is asked again: whoever makes it hold after that sees a sleeper.
        ++m_sleepers;
        m_changed.wait(lock, ready);
        --m_sleepers;
    }

    // After a change that may make a sleeper's condition hold.
    void wakeAll()
    {
        if (m_sleepers.load() == 0)
            return;
        {
            const std::lock_guard lock(m_mutex);
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_sleepers = 0;
};

// The files of one readDefinitions call, claimed in list order by the reading threads. A claimed
// file's result waits in the ring slot of its index until the calling thread has handed it over.
// Nothing is locked to claim a file or hand a result over: a file is claimed by counting up, and a
// thread sleeps only while it has nothing to do (the calling thread on a result not yet read, a
// reader on a slot still taken), so the readers never wait for each other.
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
        const auto ready = [&] { return slot.filled.load() == index; };
        while (!ready()) {
            // No file can be claimed until this result is handed over, once none can be now.
            if (!readNextIfFree())
                slot.changed.waitUntil(ready);
        }
        return slot.read;
    }

    // Frees index's slot for a file further on.
    void handedOver(qsizetype index)
    {
        Slot &slot = slotOf(index);
        slot.read = DefinitionRead();
        m_handedOver.store(index + 1);
        slot.changed.wakeAll();
    }

    // No file is claimed after this; files being read are finished.
    void stop()
    {
        m_stopped.store(true);
        // Wakes the readers that wait for a slot; they see the stop before they read.
        m_handedOver.store(m_fullPaths.size() + qsizetype(m_slots.size()));
        for (Slot &slot : m_slots)
            slot.changed.wakeAll();
    }

private:
    // Its own cache line, so that one slot's writer does not slow down its neighbour's. Whoever fills
    // or frees a slot wakes only those who wait on it: the calling thread for its result, a reader for
    // room.
    struct alignas(64) Slot {
        DefinitionRead read;
        std::atomic<qsizetype> filled = -1; // the index whose result read holds
        WakeUp changed;
    };

    Slot &slotOf(qsizetype index) { return m_slots[size_t(index) % m_slots.size()]; }

    // Waits until index's slot has been handed over; false when the reading stopped.
    bool waitForSlot(qsizetype index)
    {
        slotOf(index).changed.waitUntil([&] { return index < m_handedOver.load() + qsizetype(m_slots.size()); });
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
        slot.changed.wakeAll();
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
