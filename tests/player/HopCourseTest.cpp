// A contestant's controller on a small course loaded from a template (courses/HopCourse.json):
// walking, jumping a two-unit gap, waiting for a ferry, riding it and stepping off at the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/scene/Template.h"
#include "player/ControllerTestContext.h"
#include "player/MovingPlatform.h"
#include "shell/GameComponents.h"

namespace scramble::testing {
namespace {

class HopCourseTest : public ControllerTestContext {
protected:
    EngineConfig MakeConfig() override {
        RegisterAllComponents();
        EngineConfig c = ControllerTestContext::MakeConfig();
        c.assetsDir = PLAYER_TEST_COURSES;
        return c;
    }
    void SetUp() override {
        ControllerTestContext::SetUp();
        auto made = engine->Templates().Instantiate("HopCourse");
        ASSERT_TRUE(made.Ok()) << made.Message();
        ferry = made.Value()->transform.Find("Ferry")->Object().GetComponent<MovingPlatform>();
        ASSERT_NE(ferry, nullptr);
    }
    /// Runs frames until `done` holds, for at most `seconds`; fails the test when the contestant
    /// falls below the course on the way.
    bool RunUntil(const Contestant& a, const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
            lowest = std::min(lowest, a.Position().y);
        }
        return done();
    }
    MovingPlatform* ferry = nullptr;
    float lowest = 0;
};

TEST_F(HopCourseTest, WalksJumpsTheGapRidesTheFerryAndReachesTheGoal) {
    Contestant a = CreateContestant({0, 0.2f, 1});
    a.driver->direction = {0, 0, 1};
    // Up to the edge of the start floor (z = 8), then over the gap to the landing (z = 10).
    ASSERT_TRUE(RunUntil(
        a, [&] { return a.Position().z > 6.9f; }, 3));
    EXPECT_NEAR(a.Position().y, CharacterMover::kSkin, 1e-3f);
    a.controller->isJump = true;
    float highest = 0;
    ASSERT_TRUE(RunUntil(
        a,
        [&] {
            highest = std::max(highest, a.Position().y);
            return a.Position().z > 10.5f && a.controller->verticalSpeed == 0;
        },
        2));
    EXPECT_GT(highest, 1.0f);
    EXPECT_NEAR(a.Position().y, CharacterMover::kSkin, 1e-3f) << "landed on the landing";
    EXPECT_GT(lowest, -1e-3f) << "never dropped into the gap";
    lowest = 0;

    // Wait at the landing's far end (z = 16) until the ferry comes back to its pick-up end, then
    // board it as it arrives.
    ASSERT_TRUE(RunUntil(
        a, [&] { return a.Position().z > 15.2f; }, 2));
    a.driver->direction = {};
    Transform& deck = ferry->GetTransform();
    ASSERT_TRUE(RunUntil(
        a, [&] { return !ferry->isMovingForward && deck.Position().z < 17.75f; }, 8));
    a.driver->direction = {0, 0, 1};
    ASSERT_TRUE(RunUntil(
        a, [&] { return a.Position().z > deck.Position().z; }, 1));
    a.driver->direction = {};
    Frames(2);

    // Carried along with the deck, standing on it, until the deck is near its far end.
    float offset = a.Position().z - deck.Position().z;
    ASSERT_TRUE(RunUntil(
        a, [&] { return deck.Position().z > 23.8f; }, 4));
    EXPECT_NEAR(a.Position().z - deck.Position().z, offset, 1e-3f);
    EXPECT_NEAR(a.Position().y, deck.Position().y + 0.25f + CharacterMover::kSkin, 0.02f);

    // Off the far end onto the goal (z = 26..30), before the ferry turns back.
    a.driver->direction = {0, 0, 1};
    ASSERT_TRUE(RunUntil(
        a, [&] { return a.Position().z > 27.5f; }, 2));
    a.driver->direction = {};
    Frames(10);
    // On the goal's top, at most a skin above it (stepping over the seam can leave it closer).
    EXPECT_NEAR(a.Position().y, CharacterMover::kSkin / 2, CharacterMover::kSkin / 2 + 1e-3f)
        << "on the goal";
    EXPECT_GT(lowest, -0.05f) << "never dropped into a gap";
}

}  // namespace
}  // namespace scramble::testing
