/*
 * Checks that posted work runs inside Drain() and not at Post(), whether it comes from other
 * threads or from work already being drained.
 */
#include "platform/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace scramble {

TEST(MainThreadQueue, RunsWorkPostedFromOtherThreadsOnlyWhenDrained) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) queue.Post([&ran, t] { ran.push_back(t); });
        });
    // The jobs push to a plain vector without a lock, which works because they run on this thread,
    // after the joins.
    for (auto& w : workers) w.join();
    EXPECT_TRUE(ran.empty());
    queue.Drain();
    EXPECT_EQ(ran.size(), 400u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int count = 0;
    queue.Post([&] {
        ++count;
        queue.Post([&] { ++count; });
    });
    queue.Drain();
    EXPECT_EQ(count, 1);
    queue.Drain();
    EXPECT_EQ(count, 2);
}

}  // namespace scramble
