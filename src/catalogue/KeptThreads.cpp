// SPDX-License-Identifier: MIT
#include "KeptThreads.h"

#include <QScopeGuard>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace catalogue {

namespace {

// One runWithHelpers call's helpers.
struct Call {
    const std::function<void()> *helperWork;
    int running = 0; // started and not yet finished
};

// Threads that wait for helpers to run, made as more are asked for at once than wait, and joined
// when the program ends. Its own threads rather than Qt's pool: the reading threads are checked
// under ThreadSanitizer, which cannot see the pool hand work over through Qt's own futex mutex.
class KeptThreads {
public:
    ~KeptThreads()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quitting = true;
        }
        m_wake.notify_all();
        const std::lock_guard lock(m_threadsMutex);
        for (std::thread &thread : m_threads)
            thread.join();
    }

    void run(int helpers, const std::function<void()> &helperWork, const std::function<void()> &callerWork)
    {
        const size_t helperCount = size_t(std::max(helpers, 0));
        // Before any helper is queued: a thread that cannot start leaves nothing of this call behind.
        startThreadsFor(helperCount);
        Call call{&helperWork};
        {
            const std::lock_guard lock(m_mutex);
            m_waiting.insert(m_waiting.end(), helperCount, &call);
        }
        m_wake.notify_all();
        const auto finish = qScopeGuard([&] {
            std::unique_lock lock(m_mutex);
            std::erase(m_waiting, &call);
            m_finished.wait(lock, [&call] { return call.running == 0; });
        });
        callerWork();
    }

private:
    // Starts threads until helpers more than the queued ones find one free. They are started without
    // the lock that they take helpers under, so that each can take one while the next starts.
    // Throws std::system_error when a thread cannot start.
    void startThreadsFor(size_t helpers)
    {
        const std::lock_guard threadsLock(m_threadsMutex);
        const auto freeThreads = [this] {
            const std::lock_guard lock(m_mutex);
            const size_t taken = m_busy + m_waiting.size();
            return m_threads.size() > taken ? m_threads.size() - taken : 0;
        };
        for (size_t count = freeThreads(); count < helpers; ++count)
            m_threads.emplace_back([this] { serve(); });
    }

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quitting || !m_waiting.empty(); });
            if (m_quitting)
                return;
            Call *call = m_waiting.front();
            m_waiting.pop_front();
            ++call->running;
            ++m_busy;
            lock.unlock();
            (*call->helperWork)();
            lock.lock();
            --m_busy;
            if (--call->running == 0)
                m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;     // a helper waits, or the program ends
    std::condition_variable m_finished; // some call's last running helper has finished
    std::deque<Call *> m_waiting;       // one entry per helper not yet started
    size_t m_busy = 0;                  // threads running a helper
    bool m_quitting = false;
    std::mutex m_threadsMutex; // held while m_threads changes, and by whoever reads it without m_mutex
    std::vector<std::thread> m_threads;
};

} // namespace

void runWithHelpers(int helpers, const std::function<void()> &helperWork, const std::function<void()> &callerWork)
{
    static KeptThreads threads;
    threads.run(helpers, helperWork, callerWork);
}

} // namespace catalogue
