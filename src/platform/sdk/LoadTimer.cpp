/*
 * Runs delayed jobs on one worker thread, which takes the earliest from a map ordered by due time;
 * the mutex guards the map and the stop flag.
 */
#include "platform/sdk/LoadTimer.h"

namespace scramble {

LoadTimer::LoadTimer() : thread([this] { Run(); }) {}

LoadTimer::~LoadTimer() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the worker cannot test the flag, miss the notify and then sleep
        // on.
        isStopping = true;
    }
    wake.notify_all();
    thread.join();
}

void LoadTimer::After(double delaySeconds, std::function<void()> job) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
    {
        std::lock_guard lock(mutex);
        jobs.emplace(due, std::move(job));
    }
    wake.notify_all();
}

void LoadTimer::Run() {
    std::unique_lock lock(mutex);
    while (!isStopping) {
        if (jobs.empty()) {
            wake.wait(lock);
            continue;
        }
        auto first = jobs.begin();
        if (first->first > Clock::now()) {
            // A new job or shutdown can end this wait early, so the loop picks the earliest job
            // afresh.
            wake.wait_until(lock, first->first);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        jobs.erase(first);
        // Run unlocked so that a job may schedule another.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace scramble
