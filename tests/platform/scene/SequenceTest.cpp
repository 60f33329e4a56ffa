/*
 * Checks how a sequence, a coroutine started by a component, moves through its waits and what ends
 * it early. Runner logs an entry around each wait, so a test reads the log to see how far the
 * sequence has got. Waiter's sequence holds a shared token, whose use count tells whether the
 * suspended frame has been freed. Tests step the frames by hand, so they decide when a wait may
 * end.
 */
#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace scramble {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    Sequence Steps() {
        log.push_back("begin");
        co_await Seconds(1.0f);
        log.push_back("after 1s");
        co_await NextFrame();
        log.push_back("next frame");
        co_await WaitUntil([this] { return go; });
        log.push_back("done");
    }
    Sequence HideSelf() {
        log.push_back("hiding");
        Object().SetActive(false);
        log.push_back("still running until the wait");
        co_await NextFrame();
        log.push_back("never");
    }
    bool go = false;
};

class Waiter : public Component {
public:
    // The token is owned by the sequence's frame, as game code keeps its requests; the condition
    // only points at it.
    Sequence Wait(std::shared_ptr<int> token) {
        // Captures the raw pointer, not the shared_ptr, so the count the sequence adds comes from
        // its parameter alone. The tests leave the token at 0, so this wait never ends by itself.
        co_await WaitUntil([t = token.get()] { return *t > 0; });
    }
};

class SequenceTest : public testing::EngineFixture {};

TEST_F(SequenceTest, ASuspendedWaitIsFreedExactlyOnceWhenItsOwnerGoes) {
    auto token = std::make_shared<int>(0);
    auto& o = scene().CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    w.StartSequence(w.Wait(token));
    // Proves the suspended sequence holds a copy; otherwise the final count of 1 would also pass
    // if it had never started.
    EXPECT_GT(token.use_count(), 1);
    scene().Destroy(o);
    Frame();
    Frame();
    // Only our own reference is left: the condition was freed, and freed once (a double free aborts).
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(SequenceTest, AWaitStillSuspendedWhenTheEngineGoesIsFreedOnce) {
    auto token = std::make_shared<int>(0);
    auto& w = scene().CreateObject("w").AddComponent<Waiter>();
    w.StartSequence(w.Wait(token));
    engine.reset();
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(SequenceTest, RunsToEachWaitAndResumesWhenItIsOver) {
    auto& r = scene().CreateObject("r").AddComponent<Runner>();
    r.StartSequence(r.Steps());
    EXPECT_EQ(r.log, std::vector<std::string>{"begin"});
    // Stops just short of the 1 s wait, so "begin" must still be the only entry.
    Simulate(0.95f);
    EXPECT_EQ(r.log.size(), 1u);
    int frames = 0;
    // The limit of 10 frames turns a sequence that never resumes into a failure instead of an
    // endless loop.
    while (r.log.size() < 2 && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(r.log.back(), "after 1s");
    EXPECT_LE(frames, 4);
    Frame();
    EXPECT_EQ(r.log.back(), "next frame");
    Frames(3);
    EXPECT_EQ(r.log.back(), "next frame");
    r.go = true;
    Frame();
    EXPECT_EQ(r.log.back(), "done");
    EXPECT_EQ(engine->Sequences().Count(), 0u);
}

TEST_F(SequenceTest, StopsForGoodWhenItsOwnerIsHidden) {
    auto& o = scene().CreateObject("r");
    auto& r = o.AddComponent<Runner>();
    r.StartSequence(r.Steps());
    // Hidden and shown again with no frame between: showing the owner must not revive the
    // sequence.
    o.SetActive(false);
    o.SetActive(true);
    Simulate(2);
    EXPECT_EQ(r.log, std::vector<std::string>{"begin"});
    EXPECT_EQ(r.RunningSequences(), 0u);
}

TEST_F(SequenceTest, StopsWhenItsOwnerIsDestroyed) {
    auto& o = scene().CreateObject("r");
    auto& r = o.AddComponent<Runner>();
    r.StartSequence(r.Steps());
    scene().Destroy(o);
    Frame();
    Simulate(2);
    EXPECT_EQ(engine->Sequences().Count(), 0u);
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnerEndsAtItsNextWait) {
    auto& r = scene().CreateObject("r").AddComponent<Runner>();
    r.StartSequence(r.HideSelf());
    Frames(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"hiding", "still running until the wait"}));
    EXPECT_EQ(engine->Sequences().Count(), 0u);
}

TEST_F(SequenceTest, AnInactiveOwnerCannotStartOne) {
    auto& o = scene().CreateObject("r");
    auto& r = o.AddComponent<Runner>();
    o.SetActive(false);
    r.StartSequence(r.Steps());
    // An empty log means that not even the code before the first wait ran.
    EXPECT_TRUE(r.log.empty());
}

}  // namespace
}  // namespace scramble
