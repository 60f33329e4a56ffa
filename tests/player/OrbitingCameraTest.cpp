#include <gtest/gtest.h>

#include "player/ControllerTestContext.h"
#include "player/OrbitingCamera.h"

namespace scramble::testing {
namespace {

class OrbitingCameraTest : public ControllerTestContext {
protected:
    OrbitingCamera& CreateCamera(Vec3 targetAt) {
        SceneObject& target = scene().CreateObject("Avatar");
        target.transform.SetPosition(targetAt);
        SceneObject& cam = scene().CreateObject("Camera");
        cam.transform.SetPositionAndRotation({1, 2, 3}, Quat::Euler(10, 20, 0));
        auto& c = cam.AddComponent<OrbitingCamera>();
        c.SetEnabled(false);  // the tests feed the stick themselves
        c.target = &target;
        return c;
    }
};

TEST_F(OrbitingCameraTest, AtPitchTwentyTheCameraSitsAboveAndBehindItsTarget) {
    OrbitingCamera& c = CreateCamera({4, 0, 4});
    c.Orbit(0, 0, kFrame);
    Vec3 offset = c.GetTransform().Position() - Vec3(4, 0, 4);
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 1.71f, 0.005f);
    EXPECT_NEAR(offset.z, -4.70f, 0.005f);
    EXPECT_NEAR(c.GetTransform().Forward().z, std::cos(20 * kDegToRad), 1e-4f);
}

TEST_F(OrbitingCameraTest, PitchStaysWithinZeroAndSeventyFiveHoweverLongTheStickIsHeld) {
    OrbitingCamera& c = CreateCamera({0, 0, 0});
    for (int i = 0; i < 300; ++i) c.Orbit(0, 1, kFrame);
    EXPECT_EQ(c.xRot, 0.0f);
    for (int i = 0; i < 300; ++i) c.Orbit(0, -1, kFrame);
    EXPECT_EQ(c.xRot, 75.0f);
    c.Orbit(1, 0, 0.5f);
    EXPECT_FLOAT_EQ(c.yRot, 50.0f);
}

TEST_F(OrbitingCameraTest, ResetReturnsToTheLoadTimePoseButKeepsTheOrbitAngles) {
    OrbitingCamera& c = CreateCamera({0, 0, 0});
    c.Orbit(1, -1, 0.3f);
    float x = c.xRot, y = c.yRot;
    c.ResetCamera();
    Vec3 p = c.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    EXPECT_NEAR(c.GetTransform().EulerAngles().y, 20, 1e-3f);
    EXPECT_EQ(c.xRot, x);
    EXPECT_EQ(c.yRot, y);
}

}  // namespace
}  // namespace scramble::testing
