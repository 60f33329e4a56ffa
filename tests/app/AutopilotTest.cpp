// The autopilot's timing of a pendulum that swings along the path: it holds back before a head that
// would meet it on its way past the hub, and runs on when the heads keep clear or cannot be timed.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/RacePlan.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// A hub 6.4 over a floor at height 0 at z = 13, its axle across the course (+x); the heads hang 5 from
// it. About +x, a positive spin carries a head at the bottom towards -z, at the runner.
constexpr float kHubZ = 13;
const Vec3 kForward{0, 0, 1};

struct Case {
    const char* name;
    Vec3 axle;
    Vec3 head;  // from the hub
    float degreesPerSecond;
    float runnerZ;
    bool waits;
};

class AutopilotSwing : public ::testing::TestWithParam<Case> {};

TEST_P(AutopilotSwing, WaitsOnlyForAHeadThatWouldMeetTheRunner) {
    const Case& c = GetParam();
    RacePlan::Swing swing{{0, 6.4f, kHubZ}, c.axle, c.head, c.degreesPerSecond};
    EXPECT_EQ(RacePlan::WaitsFor(swing, {0, 0, c.runnerZ}, kForward, 4.5f), c.waits);
}

const Case kCases[] = {
    // Just past the bottom and sweeping on ahead, rising: the moment to run under it.
    {"HeadRisingAwayAhead", {1, 0, 0}, {0, -5, 0.5f}, -65, kHubZ - 4.5f, false},
    // Coming down on the runner's side of the hub, along the path: it would strike the runner.
    {"HeadComingDownOnTheNearSide", {1, 0, 0}, {0, -2.5f, -4.33f}, -65, kHubZ - 4.5f, true},
    // Coming down on the far side, against the runners.
    {"HeadComingDownAgainstTheRunner", {1, 0, 0}, {0, -2.5f, 4.33f}, 65, kHubZ - 4.5f, true},
    // The same head, but the hub is still far ahead: there is time to come closer first.
    {"HubFarAhead", {1, 0, 0}, {0, -2.5f, -4.33f}, -65, kHubZ - 9, false},
    // Already under the hub: standing there is worse than going on.
    {"AlreadyUnderTheHub", {1, 0, 0}, {0, -2.5f, -4.33f}, -65, kHubZ - 1, false},
    // A head turning across the path (axle along the course) is not timed.
    {"TurningAcrossThePath", {0, 0, 1}, {0, -5, 0}, 65, kHubZ - 4.5f, false},
};

INSTANTIATE_TEST_SUITE_P(Pendulums, AutopilotSwing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scramble::testing
