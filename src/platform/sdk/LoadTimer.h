#pragma once
// Internal to the sdk module: the offline ad network's worker thread. It runs each job once its
// delay has passed; the jobs only post to the frame thread's queue, so nothing else is shared.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace scramble {

class LoadTimer {
public:
    LoadTimer();
    /// Drops the jobs still waiting and joins the thread without waiting for their delays.
    ~LoadTimer();
    LoadTimer(const LoadTimer&) = delete;
    LoadTimer& operator=(const LoadTimer&) = delete;

    /// Runs `job` on the timer thread after `delaySeconds` of wall-clock time. Any thread.
    void After(double delaySeconds, std::function<void()> job);

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    // Declared in construction order: the thread starts last.
    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> jobs;
    bool isStopping = false;
    std::thread thread;
};

}  // namespace scramble
