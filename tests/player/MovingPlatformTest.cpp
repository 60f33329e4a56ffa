#include <gtest/gtest.h>

#include "player/ControllerTestContext.h"
#include "player/MovingPlatform.h"

namespace scramble::testing {
namespace {

class MovingPlatformTest : public ControllerTestContext {
protected:
    // A 6 x 6 deck with its two waypoint children, 4 units apart along x.
    MovingPlatform& CreatePlatform(float angularSpeed) {
        SceneObject& deck = scene().CreateObject("Deck");
        deck.transform.SetPosition({0, -0.25f, 0});
        deck.AddComponent<BoxCollider>().size = {6, 0.5f, 6};
        deck.AddComponent<Rigidbody>().isKinematic = true;
        scene().CreateObject("A", &deck.transform);
        scene().CreateObject("B", &deck.transform).transform.SetPosition({4, -0.25f, 0});
        auto& p = deck.AddComponent<MovingPlatform>();
        p.angularSpeed = angularSpeed;
        return p;
    }
};

TEST_F(MovingPlatformTest, WaypointsFourApartAtSpeedTwoAreReachedAfterTwoSecondsAndThePlatformTurnsBack) {
    MovingPlatform& p = CreatePlatform(0);
    Frame();
    EXPECT_EQ(p.GetTransform().ChildCount(), 0u);  // waypoints moved out so they stay put
    Frames(119);
    EXPECT_NEAR(p.GetTransform().Position().x, 4.0f, 1e-4f);
    EXPECT_FALSE(p.isMovingForward);
    Frame();
    EXPECT_LT(p.GetTransform().Position().x, 4.0f);
}

TEST_F(MovingPlatformTest, AContestantStandingOnAPlatformMovesExactlyAsFarAsThePlatformEachFrame) {
    MovingPlatform& p = CreatePlatform(30);
    Contestant a = CreateContestant({1, 0, 1});
    Frames(5);
    for (int i = 0; i < 60; ++i) {
        Vec3 platformBefore = p.GetTransform().Position();
        Quat turnBefore = p.GetTransform().Rotation();
        Vec3 before = a.Position();
        float yawBefore = a.transform().EulerAngles().y;
        Frame();
        // Where the platform carried the point the contestant stands on.
        Quat turn = p.GetTransform().Rotation() * turnBefore.Inverse();
        Vec3 expected = p.GetTransform().Position() + turn * (before - platformBefore);
        Vec3 got = a.Position();
        ASSERT_NEAR(got.x, expected.x, 2e-4f) << "frame " << i;
        ASSERT_NEAR(got.z, expected.z, 2e-4f) << "frame " << i;
        float yaw = a.transform().EulerAngles().y - yawBefore;
        if (yaw < -180) yaw += 360;
        ASSERT_NEAR(yaw, 30 * kFrame, 1e-3f) << "frame " << i;
    }
}

}  // namespace
}  // namespace scramble::testing
