#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

struct GroundCase {
    const char* name;
    float feetAbove;  // height of the feet above the surface
    float slope;      // degrees of the surface; no surface at all when negative
    bool getLog;
    bool detected;
    bool onFloor;
    const char* logLine;  // expected debug line, or nullptr for none
};

class GroundDetectorTest : public PhysicsTestContext, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundDetectorTest, GroundCountsWithinTheToleranceAndIsFloorWhenWalkable) {
    const GroundCase& c = GetParam();
    if (c.slope >= 0) CreateStaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, Quat::Euler(0, 0, c.slope));
    // On a slope the capsule's lowest point touches where the surface is highest below it.
    float lift = c.slope > 0 ? 0.5f / std::cos(c.slope * kDegToRad) - 0.5f : 0;
    CharacterMover& m = CreateMover({0, lift + c.feetAbove + CharacterMover::kSkin, 0});
    auto* detector = m.Object().GetComponent<GroundDetector>();
    detector->getLog = c.getLog;
    GroundInfo info;
    EXPECT_EQ(detector->DetectGround(info), c.detected) << c.name;
    if (c.detected) {
        EXPECT_EQ(info.isOnFloor, c.onFloor) << c.name;
        EXPECT_EQ(info.collider->Object().name, "Ground");
    }
    if (c.logLine)
        EXPECT_EQ(Log::Lines(), std::vector<std::string>{c.logLine}) << c.name;
    else
        EXPECT_TRUE(Log::Lines().empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GroundDetectorTest,
    ::testing::Values(GroundCase{"Standing", 0, 0, true, true, true, nullptr},
                      GroundCase{"JustAbove", 0.04f, 0, true, true, true, nullptr},
                      GroundCase{"TooHighLogged", 0.3f, 0, true, false, false, "DOT NOT GROUND"},
                      GroundCase{"TooHighQuiet", 0.3f, 0, false, false, false, nullptr},
                      GroundCase{"NothingBelow", 0, -1, true, false, false, "NOT DETECTED"},
                      GroundCase{"SteepSlope", 0, 60, true, true, false, nullptr},
                      GroundCase{"GentleSlope", 0, 30, true, true, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
