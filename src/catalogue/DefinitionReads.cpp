// SPDX-License-Identifier: MIT
#include "DefinitionReads.h"

#include "McuDefinition.h"

#include "platform/TextFile.h"

#include <QScopeGuard>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace catalogue {

namespace {

// Results that may wait for the calling thread, per reading thread: enough that a reader seldom
// waits while the calling thread works on one result, few enough that memory stays flat.
constexpr qsizetype WaitingPerReader = 8;

// A file that is not in memory holds its reading thread until the disk has delivered it, and a disk
// (a solid-state one most of all) answers many requests at once; with the files in memory, threads
// beyond the cores would only take turns.
constexpr int ReadsInFlight = 8;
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
        const std::stop_token stop = m_stop.get_token();
        std::unique_lock lock(m_mutex);
        while (!stop.stop_requested()) {
            m_changed.wait(lock, stop, [this] { return canClaim() || allClaimed(); });
            if (stop.stop_requested() || allClaimed())
                return;
            readNext(lock);
        }
    }

    // The calling thread's turn: the result of index, reading later files while it is not ready.
    // The slot is written only by the thread that read it and only reused after handedOver, so the
    // result may be used without the lock.
    const DefinitionRead &resultOf(qsizetype index)
    {
        std::unique_lock lock(m_mutex);
        while (!slotOf(index).ready) {
            if (canClaim())
                readNext(lock);
            else
                m_changed.wait(lock);
        }
        return slotOf(index).read;
    }

    // Frees index's slot for a file further on.
    void handedOver(qsizetype index)
    {
        Slot &slot = slotOf(index);
        slot.read = DefinitionRead();
        const std::lock_guard lock(m_mutex);
        slot.ready = false;
        ++m_handedOver;
        m_changed.notify_all();
    }

    // No file is claimed after this; files being read are finished.
    void stop() { m_stop.request_stop(); }

private:
    struct Slot {
        DefinitionRead read;
        bool ready = false;
    };

    Slot &slotOf(qsizetype index) { return m_slots[size_t(index) % m_slots.size()]; }
    bool allClaimed() const { return m_next == m_fullPaths.size(); }
    bool canClaim() const { return !allClaimed() && m_next < m_handedOver + qsizetype(m_slots.size()); }

    // Claims the next file, reads it without the lock, and files its result.
    void readNext(std::unique_lock<std::mutex> &lock)
    {
        const qsizetype index = m_next++;
        lock.unlock();
        DefinitionRead read = readFile(m_fullPaths.at(index));
        Slot &slot = slotOf(index);
        slot.read = std::move(read);
        lock.lock();
        slot.ready = true;
        m_changed.notify_all();
    }

    const QStringList m_fullPaths;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::stop_source m_stop;
    qsizetype m_next = 0;       // the first file not claimed
    qsizetype m_handedOver = 0; // the first result not handed over
};

} // namespace

int definitionReadersFor(const QStringList &fullPaths)
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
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
    std::vector<std::jthread> helpers;
    // Stops the helpers before they are joined, however this ends.
    const auto stopHelpers = qScopeGuard([&queue] { queue.stop(); });
    helpers.reserve(size_t(readerCount - 1));
    for (qsizetype helper = 1; helper < readerCount; ++helper)
        helpers.emplace_back([&queue] { queue.readFiles(); });

    for (qsizetype index = 0; index < fileCount; ++index) {
        if (!take(index, queue.resultOf(index)))
            return;
        queue.handedOver(index);
    }
}

} // namespace catalogue
