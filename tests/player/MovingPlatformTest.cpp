#include <gtest/gtest.h>

#include <optional>

#include "player/ControllerTestContext.h"
#include "player/MovingPlatform.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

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

struct RideCase {
    const char* name;
    bool riderStepsFirst;
    // Which of the platform's frames carries the rider in frame i: i + lead.
    int lead;
};

class PlatformRideTest : public MovingPlatformTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(PlatformRideTest, AContestantStandingOnAPlatformMovesExactlyAsFarAsThePlatformMoves) {
    const RideCase& c = GetParam();
    // Per-frame steps run in creation order, so creation order decides who asks first.
    std::optional<Contestant> rider;
    if (c.riderStepsFirst) rider = CreateContestant({1, 0, 1});
    MovingPlatform& p = CreatePlatform(30);
    if (!c.riderStepsFirst) rider = CreateContestant({1, 0, 1});
    Contestant& a = *rider;
    Frames(5);
    constexpr int kFrames = 60;
    std::vector<Vec3> deck{p.GetTransform().Position()}, feet{a.Position()};
    std::vector<Quat> turn{p.GetTransform().Rotation()};
    std::vector<float> yaw{a.transform().EulerAngles().y};
    for (int i = 0; i <= kFrames; ++i) {
        Frame();
        deck.push_back(p.GetTransform().Position());
        turn.push_back(p.GetTransform().Rotation());
        feet.push_back(a.Position());
        yaw.push_back(a.transform().EulerAngles().y);
    }
    for (int i = 1; i <= kFrames; ++i) {
        int j = i + c.lead;
        // Where platform frame j carries the point the rider stood on.
        Quat dq = turn[size_t(j)] * turn[size_t(j - 1)].Inverse();
        Vec3 expected = deck[size_t(j)] + dq * (feet[size_t(i - 1)] - deck[size_t(j - 1)]);
        ASSERT_NEAR(feet[size_t(i)].x, expected.x, 1e-4f) << c.name << " frame " << i;
        ASSERT_NEAR(feet[size_t(i)].z, expected.z, 1e-4f) << c.name << " frame " << i;
        ASSERT_NEAR(feet[size_t(i)].y, feet[0].y, 1e-4f) << c.name << " frame " << i;
        float turned = yaw[size_t(i)] - yaw[size_t(i - 1)];
        if (turned < -180) turned += 360;
        ASSERT_NEAR(turned, 30 * kFrame, 1e-3f) << c.name << " frame " << i;
    }
    // Carried about a unit and a half in all, never slipping on the deck.
    EXPECT_GT(Distance(feet.back(), feet.front()), 1.5f);
}

// A rider asking before the platform's own step gets this frame's displacement; one asking after
// gets the next frame's, which the platform then makes in its next step.
INSTANTIATE_TEST_SUITE_P(Rows, PlatformRideTest,
                         ::testing::Values(RideCase{"RiderFirst", true, 0},
                                           RideCase{"PlatformFirst", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
