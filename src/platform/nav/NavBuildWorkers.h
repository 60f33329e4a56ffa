#pragma once
// Internal to the nav module: the threads that build navigation tiles.
//
// A tile build is a pure function of copied inputs, so the threads share nothing with the frame but
// the job queue. Waiting callers help: the frame thread runs queued jobs itself while it waits, so
// a wait with no workers at all still completes, on the frame thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace scramble {

class NavBuildWorkers {
public:
    /// Starts `threads` workers; 0 makes every job run on the thread that waits for it.
    explicit NavBuildWorkers(int threads);
    /// Drops jobs not yet started and joins the workers.
    ~NavBuildWorkers();
    NavBuildWorkers(const NavBuildWorkers&) = delete;
    NavBuildWorkers& operator=(const NavBuildWorkers&) = delete;

    int ThreadCount() const { return int(threads.size()); }

    /// Runs every job, on the workers and on the calling thread, and returns when all are done.
    void RunAll(std::vector<std::function<void()>> jobs);
    /// Queues a job for a worker and returns at once. [Limit: ThreadCount() > 0]
    void Submit(std::function<void()> job);

private:
    void Work();
    bool RunOne(std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::function<void()>> queue;
    int running = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace scramble
