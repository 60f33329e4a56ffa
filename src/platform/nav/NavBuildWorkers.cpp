/*
 * Runs queued jobs on a fixed set of threads. Workers sleep in Work until a job or the stop flag
 * arrives, and RunAll's caller takes jobs through the same RunOne before it waits for the pool to
 * go idle. One mutex guards the queue, the running count and the flag.
 */
#include "platform/nav/NavBuildWorkers.h"

#include <cassert>

namespace scramble {

NavBuildWorkers::NavBuildWorkers(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
}

NavBuildWorkers::~NavBuildWorkers() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock so that a worker about to sleep cannot miss it.
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
}

// Enters and leaves with the lock held but runs the job without it, so other threads can take or
// add jobs meanwhile.
bool NavBuildWorkers::RunOne(std::unique_lock<std::mutex>& lock) {
    if (queue.empty()) return false;
    auto job = std::move(queue.front());
    queue.pop_front();
    ++running;
    lock.unlock();
    job();
    lock.lock();
    --running;
    if (queue.empty() && running == 0) done.notify_all();
    return true;
}

void NavBuildWorkers::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        RunOne(lock);
    }
}

void NavBuildWorkers::RunAll(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    std::unique_lock lock(mutex);
    for (auto& j : jobs) queue.push_back(std::move(j));
    lock.unlock();
    wake.notify_all();
    lock.lock();
    while (RunOne(lock)) {
    }
    // Jobs submitted earlier without waiting share the queue; waiting for an idle pool also covers
    // them, which is harmless since they finish on their own anyway.
    done.wait(lock, [this] { return queue.empty() && running == 0; });
}

void NavBuildWorkers::Submit(std::function<void()> job) {
    assert(!threads.empty() &&
           "NavBuildWorkers::Submit: no worker threads; use RunAll to build on this thread");
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(job));
    }
    wake.notify_one();
}

}  // namespace scramble
