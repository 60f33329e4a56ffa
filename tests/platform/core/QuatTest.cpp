/*
 * Checks the quaternion maths by rotating known vectors and by reading angles back, within small
 * tolerances. Together the cases pin down the conventions: degrees, the order of the Euler axes,
 * the range angles are read back in, and which way a positive pitch turns.
 */
#include "platform/math/Quat.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

namespace scramble {

using testing::PrintTo;  // a failing case prints as its row's name

static void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, NinetyDegreesAboutXTurnsForwardStraightDown) {
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
}

TEST(Quat, OrbitAtPitchTwentySitsAboveAndBehind) {
    // By hand: 5 * sin 20 = 1.71 up and 5 * cos 20 = 4.70 back.
    Vec3 offset = Quat::Euler(20, 0, 0) * Vec3(0, 0, -5);
    EXPECT_NEAR(offset.y, 1.71f, 0.01f);
    EXPECT_NEAR(offset.z, -4.70f, 0.01f);
}

TEST(Quat, EulerAppliesZThenXThenY) {
    Quat q = Quat::Euler(30, 40, 50);
    // In a product the rightmost factor acts on the vector first, so this turns 50 about Z, then
    // 30 about X, then 40 about Y.
    Quat manual = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                  Quat::AngleAxis(50, Vec3::Forward());
    ExpectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
}

struct EulerRow {
    const char* name;
    Vec3 in, out;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerRow> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    // The angles are compared as plain numbers without wrapping, so 359.999 would not pass for 0.
    // The tolerance is wider than the default because these are degrees, not unit-length
    // components.
    ExpectNear(Quat::Euler(GetParam().in).EulerAngles(), GetParam().out, 2e-3f);
}

// Out-of-range angles come back shifted by a full turn: -228 + 360 = 132, -22 + 360 = 338 and 370
// - 360 = 10.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerRow{"Zero", {0, 0, 0}, {0, 0, 0}},
                                           EulerRow{"AlreadyInRange", {10, 20, 30}, {10, 20, 30}},
                                           EulerRow{"NegativeYaw", {0, -228, 0}, {0, 132, 0}},
                                           EulerRow{
                                               "NegativePitchTurnedAround", {-22, 180, 0}, {338, 180, 0}},
                                           EulerRow{"RollPastAFullTurn", {0, 0, 370}, {0, 0, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quat, LookRotationLooksAlongTheDirection) {
    Vec3 dir = Vec3(1, 0, 1).Normalized();
    ExpectNear(Quat::LookRotation(dir) * Vec3::Forward(), dir);
    ExpectNear(Quat::LookRotation(dir) * Vec3::Up(), Vec3::Up());
}

TEST(Quat, RotateTowardsTurnsAtMostTheGivenAngle) {
    Quat from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Angle(from, RotateTowards(from, to, 12)), 12, 1e-2f);
    // The limit of 120 exceeds the 90 degrees between the two, so the turn must stop at the target
    // and not overshoot.
    EXPECT_NEAR(Angle(RotateTowards(from, to, 120), to), 0, 1e-2f);
}

TEST(Quat, AngleAxisReadsASmallTurnPrecisely) {
    // One frame's turn of a platform at 30 degrees per second: acos near 1 would be off by about 1e-3.
    float degrees = 0;
    Vec3 axis;
    Quat::AngleAxis(0.5f, Vec3::Up()).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 0.5f, 2e-5f);
    ExpectNear(axis, Vec3::Up());
    // 200 degrees about up is the same rotation as 360 - 200 = 160 about down, and the shorter
    // turn is the one reported.
    Quat::Euler(0, 200, 0).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 160, 1e-3f);
    ExpectNear(axis, Vec3::Down());
}

}  // namespace scramble
