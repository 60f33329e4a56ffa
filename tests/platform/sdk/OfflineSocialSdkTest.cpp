/*
 * Checks on the shared social SDK instance that initialisation completes when the main-thread
 * queue is drained and that a reset drops both state and queued work. The tests start from a reset
 * instance bound to the fixture's own queue, where queue.Drain() plays the part of the next frame.
 */
#include "platform/sdk/OfflineSocialSdk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace scramble {
namespace {

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        sdk.Reset();
        sdk.UseQueue(queue);
    }
    // The instance outlives the fixture but the queue does not, so it is reset before the queue is
    // destroyed.
    void TearDown() override { sdk.Reset(); }

    MainThreadQueue queue;
    OfflineSocialSdk& sdk = OfflineSocialSdk::Instance();
};

TEST_F(SocialTest, InitCompletesAtTheNextDrainSoAnEarlierResumeSendsNothing) {
    int completions = 0;
    sdk.Init([&] {
        ++completions;
        sdk.ActivateApp();
    });
    EXPECT_FALSE(sdk.IsInitialized());

    sdk.ActivateApp();  // a resume before initialisation has finished
    EXPECT_EQ(sdk.ActivationCount(), 0);

    queue.Drain();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sdk.ActivationCount(), 1);

    sdk.ActivateApp();  // a later resume
    EXPECT_EQ(sdk.ActivationCount(), 2);
    auto diag = Log::DiagLines();
    EXPECT_EQ(std::count(diag.begin(), diag.end(), "[social] app activated"), 2);
}

TEST_F(SocialTest, ResetForgetsEverythingIncludingAnInitialisationStillQueued) {
    bool isCompleted = false;
    sdk.Init([&] { isCompleted = true; });
    queue.Drain();
    sdk.ActivateApp();
    sdk.Init([&] { isCompleted = true; });
    // The first drain set this to true; clearing it leaves the second, still queued callback as
    // the one thing that could set it again.
    isCompleted = false;

    sdk.Reset();
    sdk.UseQueue(queue);
    queue.Drain();

    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(isCompleted);
    EXPECT_EQ(sdk.ActivationCount(), 0);
}

}  // namespace
}  // namespace scramble
