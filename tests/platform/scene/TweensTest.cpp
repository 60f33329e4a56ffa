/*
 * Checks the timing, easing and cancelling of delayed calls and of move and rotation tweens. Tests
 * schedule work on the engine's Tweens, advance simulated time, then look at a counter or a
 * transform. Where several calls are pending, each adds a different power of ten, so the total
 * tells which of them ran.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace scramble {
namespace {

class TweensTest : public testing::EngineFixture {
protected:
    Tweens& tweens() { return engine->GetTweens(); }
};

TEST_F(TweensTest, DelayedCallRunsOnceAtItsTime) {
    int calls = 0;
    tweens().DelayedCall(0.5f, [&] { ++calls; });
    Simulate(0.45f);
    EXPECT_EQ(calls, 0);
    Simulate(0.1f);
    EXPECT_EQ(calls, 1);
    Simulate(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweensTest, BoundCallIsDroppedWithItsObjectAndCancelledWithIt) {
    auto& a = scene().CreateObject("a");
    auto& b = scene().CreateObject("b");
    int calls = 0;
    // The last argument ties the call to an object: a's call must go when a is destroyed, b's when
    // b is cancelled.
    tweens().DelayedCall(
        1, [&] { ++calls; }, &a);
    tweens().DelayedCall(
        1, [&] { calls += 10; }, &b);
    EXPECT_TRUE(tweens().IsTweening(a));
    scene().Destroy(a);
    tweens().Cancel(b);
    EXPECT_FALSE(tweens().IsTweening(b));
    Simulate(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweensTest, CancelAllRemovesEverythingPendingButNotWhatIsScheduledAfter) {
    auto& a = scene().CreateObject("a");
    int calls = 0;
    tweens().DelayedCall(1, [&] { ++calls; });
    tweens().MoveY(a, 5, 1);
    // Cancels from inside a running callback at 0.1 s, before the other two are due at 1 s. The
    // new call falls due near 0.6 s, so 100 is the only amount added.
    tweens().DelayedCall(0.1f, [&] {
        tweens().CancelAll();
        tweens().DelayedCall(0.5f, [&] { calls += 100; });  // scheduled after the cancel: runs
    });
    Simulate(2);
    EXPECT_EQ(calls, 100);
    EXPECT_LT(a.transform.Position().y, 5);
}

TEST_F(TweensTest, ACallThatSurvivesCancelAllStillGoesWithItsObjectAndItsOwnCancel) {
    auto& kept = scene().CreateObject("kept");
    auto& cancelled = scene().CreateObject("cancelled");
    auto& destroyed = scene().CreateObject("destroyed");
    int calls = 0;
    tweens()
        .DelayedCall(
            0.5f, [&] { ++calls; }, &kept)
        .SurviveCancelAll();
    tweens()
        .DelayedCall(
            0.5f, [&] { calls += 10; }, &cancelled)
        .SurviveCancelAll();
    tweens()
        .DelayedCall(
            0.5f, [&] { calls += 100; }, &destroyed)
        .SurviveCancelAll();
    // Not marked as a survivor, so CancelAll must remove it; otherwise the total would gain 1000.
    tweens().DelayedCall(0.5f, [&] { calls += 1000; });
    Simulate(0.2f);
    tweens().CancelAll();
    tweens().Cancel(cancelled);
    scene().Destroy(destroyed);
    EXPECT_TRUE(tweens().IsTweening(kept));
    Simulate(0.2f);
    EXPECT_EQ(calls, 0) << "the survivor keeps its own time";
    // Time is now about 0.6 s, past the 0.5 s delay, so CancelAll did not restart the count.
    Simulate(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweensTest, MoveEasesOutAndEndsExactlyOnTarget) {
    auto& a = scene().CreateObject("a");
    a.transform.SetPosition({0, 4, -5});
    bool done = false;
    tweens().MoveY(a, 0, 0.35f).OnComplete([&] { done = true; });
    Simulate(0.175f);
    // Ease-out quadratic: three quarters of the way at half time.
    EXPECT_NEAR(a.transform.Position().y, 1.0f, 0.15f);
    EXPECT_FALSE(done);
    Simulate(0.2f);
    EXPECT_FLOAT_EQ(a.transform.Position().y, 0);
    EXPECT_EQ(a.transform.Position().z, -5);
    EXPECT_TRUE(done);
}

TEST_F(TweensTest, RotationTweensReachTheirAngles) {
    auto& a = scene().CreateObject("a");
    auto& b = scene().CreateObject("b");
    a.transform.SetEulerAngles({20, 0, 0});
    tweens().Rotate(a, {0, 0, 0}, 2);
    tweens().RotateLocalX(b, -30, 0.5f);
    Simulate(2.1f);
    EXPECT_LT(Angle(a.transform.Rotation(), Quat::Identity()), 1e-2f);
    // The tween's -30 degrees reads back as 330, the same angle.
    EXPECT_NEAR(b.transform.LocalEulerAngles().x, 330, 1e-2f);
}

}  // namespace
}  // namespace scramble
