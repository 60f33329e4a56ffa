#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "player/CameraSight.h"
#include "player/ControllerTestContext.h"
#include "player/OrbitingCamera.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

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

TEST_F(OrbitingCameraTest, AnInvertedAxisTurnsTheCameraTheOtherWayAndLeavesTheOtherAxisAlone) {
    OrbitingCamera& c = CreateCamera({0, 0, 0});
    c.xRot = 40;
    c.invertHorizontal = true;
    c.Orbit(1, 1, 0.1f);
    EXPECT_FLOAT_EQ(c.yRot, -10.0f);  // the stick to the right turns left
    EXPECT_FLOAT_EQ(c.xRot, 30.0f);   // pitch as before
    c.invertHorizontal = false;
    c.invertVertical = true;
    c.Orbit(1, 1, 0.1f);
    EXPECT_FLOAT_EQ(c.yRot, 0.0f);
    EXPECT_FLOAT_EQ(c.xRot, 40.0f);  // the stick up lowers the view instead of raising it
}

// A small course: the avatar stands on a floor at the origin, looking along +z, and the lens sits
// behind it towards -z (pitch 20: about 4.7 behind and 1.7 up). Whatever stands across the line of
// sight 3 units behind the avatar is the case under test.
class CameraCollisionTest : public OrbitingCameraTest {
protected:
    void SetUp() override {
        OrbitingCameraTest::SetUp();
        CreateFloor();
        avatar = &CreateMover({0, 0, 0}, "Avatar");
        SceneObject& cam = scene().CreateObject("Camera");
        camera = &cam.AddComponent<OrbitingCamera>();
        camera->SetEnabled(false);
        camera->target = &avatar->Object();
        Frame();
    }
    // Across the line of sight, its near face 2.9 units behind the avatar.
    static constexpr Vec3 kWallCentre{0, 2, -3}, kWallSize{6, 4, 0.2f};
    Vec3 Lens() const { return camera->GetTransform().Position(); }
    float LensFromHead() const { return (Lens() - Vec3(0, camera->headHeight, 0)).Length(); }
    float FullDistance() {
        camera->Orbit(0, 0, 0);
        return (Vec3(0, 5 * std::sin(20 * kDegToRad), -5 * std::cos(20 * kDegToRad)) -
                Vec3(0, camera->headHeight, 0))
            .Length();
    }

    CharacterMover* avatar = nullptr;
    OrbitingCamera* camera = nullptr;
};

// Static course geometry and moving parts (a kinematic rotor arm) alike.
class CameraWallTest : public CameraCollisionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraWallTest, AWallBetweenAvatarAndLensPullsTheLensInFrontOfIt) {
    BoxCollider& wall = CreateStaticBox("Wall", kWallCentre, kWallSize);
    if (GetParam()) wall.Object().AddComponent<Rigidbody>().isKinematic = true;
    Frame();
    camera->Orbit(0, 0, kFrame);
    EXPECT_GT(Lens().z, -2.9f + 0.2f);  // the lens sphere stays on the avatar's side
    EXPECT_LT(Lens().z, -2.9f + 0.5f);  // and close to the wall, not somewhere nearer the avatar
    EXPECT_NEAR(Lens().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Walls, CameraWallTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MovingPart" : "StaticWall");
                         });

TEST_F(CameraCollisionTest, TheLensEasesBackOutOverAFractionOfASecondOnceTheWallHasGone) {
    BoxCollider& wall = CreateStaticBox("Wall", kWallCentre, kWallSize);
    float full = FullDistance();
    camera->Orbit(0, 0, kFrame);
    float blocked = LensFromHead();
    ASSERT_LT(blocked, full - 1);
    wall.Object().SetActive(false);
    camera->Orbit(0, 0, kFrame);
    float firstStep = LensFromHead();
    EXPECT_GT(firstStep, blocked + 0.01f);
    EXPECT_LT(firstStep, blocked + 0.5f * (full - blocked));  // no snap back out
    float previous = firstStep;
    for (int i = 0; i < 30; ++i) {
        camera->Orbit(0, 0, kFrame);
        EXPECT_GE(LensFromHead(), previous - 1e-5f) << "frame " << i;  // out steadily, never back in
        previous = LensFromHead();
    }
    EXPECT_NEAR(LensFromHead(), full, 1e-4f);  // out in full within half a second
    // When the wall comes back, the lens is in front of it at once.
    wall.Object().SetActive(true);
    camera->Orbit(0, 0, kFrame);
    EXPECT_NEAR(LensFromHead(), blocked, 1e-3f);
}

TEST_F(CameraCollisionTest, ATriggerVolumeOrAContestantInTheWayDoesNotPullTheLensIn) {
    CreateStaticBox("Checkpoint", kWallCentre, kWallSize).isTrigger = true;
    CreateMover({0, 0, -3}, "Bot");
    Frame();
    float full = FullDistance();
    camera->Orbit(0, 0, kFrame);
    EXPECT_NEAR(LensFromHead(), full, 1e-4f);
}

TEST_F(CameraCollisionTest, AContestantBetweenLensAndAvatarFadesAndShowsAgainWhenItLeaves) {
    CharacterMover& other = CreateMover({0, 0, -3}, "Bot");
    auto& look = scene().CreateObject("Body", &other.GetTransform()).AddComponent<MeshRenderer>();
    auto& own = scene().CreateObject("Body", &avatar->GetTransform()).AddComponent<MeshRenderer>();
    Frame();
    camera->Orbit(0, 0, kFrame);
    camera->FadeContestants();
    EXPECT_LT(look.fade, 1.0f);
    EXPECT_EQ(own.fade, 1.0f);  // the avatar itself always shows
    other.GetTransform().SetPosition({8, 0, -3});
    Frame();
    camera->FadeContestants();
    EXPECT_EQ(look.fade, 1.0f);
}

TEST_F(CameraCollisionTest, ARotorArmSweepingAcrossTheViewPullsTheLensInOnceAndLetsItOutSteadily) {
    // An arm 3 long turning about a post beside the view at the height of the line of sight, short
    // of the avatar: it comes across the line near the lens, crosses it ever nearer the avatar, and
    // turns on away from it.
    const Vec3 post{2.5f, 1.6f, -3};
    BoxCollider& arm = CreateStaticBox("Rotor", post, {3, 0.3f, 0.3f});
    arm.Object().AddComponent<Rigidbody>().isKinematic = true;
    auto turnTo = [&](float degrees) {
        Quat turn = Quat::Euler(0, degrees, 0);
        arm.GetTransform().SetPositionAndRotation(post + turn * Vec3(-1.5f, 0, 0), turn);
    };
    float full = FullDistance();
    std::vector<float> lens;
    for (int i = 0; i <= 90; ++i) {
        turnTo(-60 + 2.0f * i);  // 120 degrees a second
        Frame();
        camera->Orbit(0, 0, kFrame);
        lens.push_back(LensFromHead());
    }
    float nearest = *std::min_element(lens.begin(), lens.end());
    ASSERT_LT(nearest, full - 1) << "the arm never came in the way";
    EXPECT_NEAR(lens.front(), full, 1e-4f);
    EXPECT_NEAR(lens.back(), full, 1e-4f);
    // In while the arm is in the way, then out: once the lens has begun to go out it never comes
    // back in, and each frame it goes out by at most a part of what is left.
    size_t out = 0;
    while (out + 1 < lens.size() && lens[out + 1] <= lens[out] + 1e-5f) ++out;
    for (size_t i = out; i + 1 < lens.size(); ++i) {
        EXPECT_GE(lens[i + 1], lens[i] - 1e-5f) << "frame " << i;
        EXPECT_LT(lens[i + 1] - lens[i], 0.5f * (full - lens[i]) + 0.011f) << "frame " << i;
    }
}

TEST_F(CameraCollisionTest, AContestantRightAtTheLensFadesThoughItIsNotInTheLineOfSight) {
    CharacterMover& other = CreateMover({0, 0, -5.3f}, "Bot");  // just behind the lens
    auto& look = scene().CreateObject("Body", &other.GetTransform()).AddComponent<MeshRenderer>();
    Frame();
    camera->Orbit(0, 0, kFrame);
    camera->FadeContestants();
    EXPECT_EQ(look.fade, camera->fadeOpacity);
}

// A slab or a hammer come down on the avatar: the lens must not follow it into them.
struct PressCase {
    const char* name;
    Vec3 centre, size;
};

class CameraPressTest : public CameraCollisionTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(CameraPressTest, TheLensStaysOutOfASlabThatPressesOnTheAvatar) {
    camera->Orbit(0, 0, kFrame);
    Vec3 before = Lens();
    BoxCollider& slab = CreateStaticBox("Slab", GetParam().centre, GetParam().size);
    slab.Object().AddComponent<Rigidbody>().isKinematic = true;
    Frame();
    for (int i = 0; i < 10; ++i) {
        camera->Orbit(0, 0, kFrame);
        EXPECT_FALSE(CameraSight::Of(*world, Lens(), avatar->GetTransform()).inside) << "frame " << i;
    }
    if (GetParam().size.y > 2) {
        EXPECT_NEAR((Lens() - before).Length(), 0, 1e-4f);  // held where it was
    }
}

INSTANTIATE_TEST_SUITE_P(Slabs, CameraPressTest,
                         ::testing::Values(PressCase{"OnTheHead", {0, 2.1f, 0}, {2, 1.4f, 2}},
                                           PressCase{"DownToTheChest", {0, 2.2f, 0}, {2, 3, 2}}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CameraCollisionTest, WithTheAvatarBuriedAndTheOrbitPointInAWallTheLensRisesOverTheBlock) {
    // A block 2 high squeezes the avatar against a wall that holds the orbit point; the camera starts
    // afresh (a new stage), so it has no clear place of its own to keep.
    CreateStaticBox("Block", {0, 1, 0.4f}, {3, 2, 2}).Object().AddComponent<Rigidbody>().isKinematic = true;
    CreateStaticBox("Housing", {0, 3, -4}, {8, 6, 4});
    Frame();
    camera->Orbit(0, 0, kFrame);
    EXPECT_FALSE(CameraSight::Of(*world, Lens(), avatar->GetTransform()).inside);
    EXPECT_GT(Lens().y, 2.0f);  // above the block's top
    EXPECT_NEAR(Lens().x, 0, 1e-4f);
    EXPECT_NEAR(Lens().z, 0, 1e-4f);
}

// What the headless watcher counts: a lens at the orbit point (4.7 behind, 1.7 up) looking at the
// avatar, with one thing placed on the course.
struct SightCase {
    const char* name;
    enum Thing {
        Nothing,
        Wall,
        MovingWall,
        TriggerWall,
        Contestant,
        LowWall,
        BoxAroundTheLens,
        BlockOverTheAvatar
    } thing;
    bool hidden, inside, buried;
};

class CameraSightTest : public CameraCollisionTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(CameraSightTest, CountsTheAvatarHiddenOnlyBehindCourseGeometryAndTheLensInsideIt) {
    const SightCase& row = GetParam();
    const Vec3 lens{0, 1.71f, -4.70f};
    switch (row.thing) {
        case SightCase::Nothing:
            break;
        case SightCase::Wall:
            CreateStaticBox("Wall", kWallCentre, kWallSize);
            break;
        case SightCase::MovingWall:
            CreateStaticBox("Rotor", kWallCentre, kWallSize).Object().AddComponent<Rigidbody>().isKinematic =
                true;
            break;
        case SightCase::TriggerWall:
            CreateStaticBox("Checkpoint", kWallCentre, kWallSize).isTrigger = true;
            break;
        case SightCase::Contestant:
            CreateMover({0, 0, -2}, "Bot");
            break;
        case SightCase::LowWall:  // up to the avatar's knees: the head and chest still show
            CreateStaticBox("Kerb", {0, 0.3f, -2}, {6, 0.6f, 0.2f});
            break;
        case SightCase::BoxAroundTheLens:
            CreateStaticBox("Slab", lens, {1, 1, 1});
            break;
        case SightCase::BlockOverTheAvatar:  // has run over it: hidden from everywhere, not by the lens
            CreateStaticBox("Block", {0, 1, 0}, {3, 2, 3});
            break;
    }
    Frame();
    CameraSight sight = CameraSight::Of(*world, lens, avatar->GetTransform());
    EXPECT_EQ(sight.hidden, row.hidden);
    EXPECT_EQ(sight.inside, row.inside);
    EXPECT_EQ(sight.buried, row.buried);
}

INSTANTIATE_TEST_SUITE_P(
    Things, CameraSightTest,
    ::testing::Values(SightCase{"Nothing", SightCase::Nothing, false, false, false},
                      SightCase{"StaticWall", SightCase::Wall, true, false, false},
                      SightCase{"MovingPart", SightCase::MovingWall, true, false, false},
                      SightCase{"Trigger", SightCase::TriggerWall, false, false, false},
                      SightCase{"Contestant", SightCase::Contestant, false, false, false},
                      SightCase{"LowWall", SightCase::LowWall, false, false, false},
                      SightCase{"LensInsideABox", SightCase::BoxAroundTheLens, true, true, false},
                      SightCase{"AvatarBuried", SightCase::BlockOverTheAvatar, false, false, true}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

// The lens probe skips what cannot count before Bullet looks closer and stops at the first answer:
// across a course of every kind of collider, packed so that contestants, triggers and the parts of
// one body overlap course geometry and each other, it must say what the world's full overlap says.
TEST_F(CameraCollisionTest, TheLensProbeSeesCourseGeometryWhereTheWorldsFullOverlapDoes) {
    CreateStaticBox("Wall", {0, 1, -1.5f}, {2, 2, 0.2f});
    CreateStaticBox("Checkpoint", {0, 1, -0.6f}, {2, 2, 0.6f}).isTrigger = true;
    CreateMover({0.6f, 0, -1.3f}, "Bot");
    CreateDynamicSphere("Ball", {-0.8f, 0.5f, 0.4f});
    SceneObject& rotor = scene().CreateObject("Rotor");
    rotor.transform.SetPosition({0.8f, 1, 0.5f});
    rotor.AddComponent<Rigidbody>().isKinematic = true;
    for (float x : {-0.5f, 0.5f}) {
        SceneObject& arm = scene().CreateObject("Arm", &rotor.transform);
        arm.transform.SetLocalPosition({x, 0, 0});
        arm.AddComponent<BoxCollider>().size = {0.6f, 0.2f, 0.2f};
    }
    SceneObject& sensor = scene().CreateObject("Sensor", &rotor.transform);
    sensor.AddComponent<BoxCollider>().isTrigger = true;
    Frame();

    int inside = 0, outside = 0;
    for (float radius : {CameraSight::kLensRadius, 0.4f})
        for (float x = -1.5f; x <= 1.5f; x += 0.25f)
            for (float y = -0.25f; y <= 2.5f; y += 0.25f)
                for (float z = -2; z <= 1; z += 0.25f) {
                    Vec3 point{x, y, z};
                    const auto all = world->OverlapSphere(point, radius);
                    bool expected = std::any_of(all.begin(), all.end(), [](const Collider* c) {
                        return CameraSight::IsCourseGeometry(*c);
                    });
                    ASSERT_EQ(CameraSight::InCourseGeometry(*world, point, radius), expected)
                        << "at (" << x << ", " << y << ", " << z << ") radius " << radius;
                    (expected ? inside : outside) += 1;
                }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

}  // namespace
}  // namespace scramble::testing
