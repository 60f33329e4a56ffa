#pragma once
// Hands work from platform worker threads (HTTP, ad loading) to the frame thread. Workers Post;
// the frame drains the queue once per frame, before the per-frame steps, so game code only ever
// runs on the frame thread.
#include <functional>
#include <mutex>
#include <vector>

namespace scramble {

class MainThreadQueue {
public:
    /// Queues `fn` to run on the frame thread at the next drain. Safe from any thread.
    void Post(std::function<void()> fn);
    /// Runs everything queued so far, in posting order. Frame thread only. Work posted while
    /// draining runs at the next drain.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

}  // namespace scramble
