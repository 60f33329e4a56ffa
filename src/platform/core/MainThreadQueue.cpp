/*
 * Collects functions under a mutex and runs them in posting order on the thread that drains.
 */
#include "platform/core/MainThreadQueue.h"

namespace scramble {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex);
        work.swap(queue);
    }
    // Runs with the mutex released, so a function may call Post itself without deadlocking.
    for (auto& fn : work) fn();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace scramble
