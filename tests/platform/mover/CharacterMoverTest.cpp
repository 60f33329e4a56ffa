#include <gtest/gtest.h>

#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTestContext.h"

namespace scramble::testing {
namespace {

class CharacterMoverTest : public PhysicsTestContext {
protected:
    // Walks like a grounded controller does: level input plus a push down onto the floor.
    void Walk(CharacterMover& m, Vec3 direction, float seconds) {
        std::vector<MoveContact> contacts;
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            m.canClimbSteps = true;
            m.canClimbSteepSlopes = false;
            m.Move((direction * 5 + Vec3::Down() * 5) * kFrame, contacts);
            Frame();
        }
    }
};

TEST_F(CharacterMoverTest, MovingIntoAWallStopsAtItAndSlidesAlongIt) {
    CreateFloor();
    CreateStaticBox("Wall", {2.5f, 2, 0}, {1, 4, 20});
    CharacterMover& m = CreateMover({0, 0, 0});
    std::vector<MoveContact> contacts;
    m.Move({3, 0, 1}, contacts);
    Vec3 p = m.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.5f, 0.02f);
    EXPECT_NEAR(p.z, 1.0f, 0.02f);
    ASSERT_FALSE(contacts.empty());
    EXPECT_NEAR(contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(contacts[0].collider->Object().name, "Wall");
}

TEST_F(CharacterMoverTest, WhileCanMoveIsFalseMoveDoesNothingAtAll) {
    CreateFloor();
    CharacterMover& m = CreateMover({0, 0, 0});
    std::vector<MoveContact> contacts{{{7, 7, 7}, {0, 1, 0}, nullptr}};
    m.canMove = false;
    m.Move({3, -1, 0}, contacts);
    EXPECT_EQ(m.GetTransform().Position(), Vec3(0, 0, 0));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].position, Vec3(7, 7, 7));
    // A push waits as well.
    m.Object().GetComponent<Rigidbody>()->SetVelocity({5, 5, 0});
    Frames(10);
    EXPECT_EQ(m.GetTransform().Position(), Vec3(0, 0, 0));
}

struct LedgeCase {
    const char* name;
    float height;
    bool climbed;
};

class StepTest : public CharacterMoverTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(StepTest, LedgesUpToTheStepHeightAreWalkedUpAndTallerOnesBlock) {
    const LedgeCase& c = GetParam();
    CreateFloor();
    CreateStaticBox("Ledge", {12, c.height / 2, 0}, {20, c.height, 6});
    CharacterMover& m = CreateMover({0, 0, 0});
    Walk(m, {1, 0, 0}, 2);
    Vec3 p = m.GetTransform().Position();
    if (c.climbed) {
        EXPECT_GT(p.x, 3.0f) << c.name;
        EXPECT_NEAR(p.y, c.height, 0.03f) << c.name;
    } else {
        EXPECT_LT(p.x, 1.6f) << c.name;
        EXPECT_NEAR(p.y, 0.0f, 0.03f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StepTest,
                         ::testing::Values(LedgeCase{"Step0_3", 0.3f, true}, LedgeCase{"Kerb0_1", 0.1f, true},
                                           LedgeCase{"Wall0_6", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbed;
};

class SlopeTest : public CharacterMoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, SlopesSteeperThanTheFloorAngleActAsWallsWhileGrounded) {
    const SlopeCase& c = GetParam();
    CreateFloor();
    // A long board tilted about z, rising towards +x from x = 1.
    float rad = c.degrees * kDegToRad;
    Vec3 centre{1 + 5 * std::cos(rad), 5 * std::sin(rad) - 0.25f * std::cos(rad), 0};
    CreateStaticBox("Slope", centre, {10, 0.5f, 6}, Quat::Euler(0, 0, c.degrees));
    CharacterMover& m = CreateMover({0, 0, 0});
    Walk(m, {1, 0, 0}, 2);
    float y = m.GetTransform().Position().y;
    if (c.climbed)
        EXPECT_GT(y, 1.0f) << c.name;
    else
        EXPECT_LT(y, 0.2f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, SlopeTest,
                         ::testing::Values(SlopeCase{"Gentle30", 30, true}, SlopeCase{"Steep60", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoverTest, APlatformMovingIntoTheCapsulePushesItOut) {
    CreateFloor();
    CharacterMover& m = CreateMover({0, 0, 0});
    SceneObject& pusher = scene().CreateObject("Pusher");
    pusher.transform.SetPosition({-2, 1, 0});
    pusher.AddComponent<BoxCollider>().size = {2, 2, 2};
    pusher.AddComponent<Rigidbody>().isKinematic = true;
    Frame();
    // One unit to the right over half a second; the contestant stands still meanwhile.
    for (int i = 0; i < 30; ++i) {
        pusher.transform.Translate({1.0f / 30, 0, 0});
        Walk(m, {0, 0, 0}, kFrame);
    }
    Walk(m, {0, 0, 0}, 2 * kFrame);
    // The pusher's face is at x = 0; the capsule (radius 0.5) ends up beside it, not inside.
    EXPECT_GT(m.GetTransform().Position().x, 0.45f);
}

TEST_F(CharacterMoverTest, AContestantsWeightTiltsTheSeeSawItStandsOn) {
    SceneObject& board = scene().CreateObject("SeeSaw");
    board.transform.SetPosition({0, 1, 0});
    board.AddComponent<BoxCollider>().size = {8, 0.2f, 2};
    auto& rb = board.AddComponent<Rigidbody>();
    rb.mass = 5;
    auto& hinge = board.AddComponent<HingeJoint>();
    hinge.axis = {0, 0, 1};
    CharacterMover& m = CreateMover({3, 1.1f + CharacterMover::kSkin, 0});
    m.Object().GetComponent<Rigidbody>()->mass = 50;
    Walk(m, {0, 0, 0}, 1);
    // The +x end goes down under the contestant: a negative turn about z.
    EXPECT_LT(hinge.Angle(), -5.0f);
}

TEST_F(CharacterMoverTest, AContestantNoControllerDrivesFallsWhenPushedOffALedge) {
    // The line-up: a loser is pushed off its stand while no controller moves it.
    CreateStaticBox("Stand", {0, -0.5f, 0}, {2, 1, 2});
    CharacterMover& m = CreateMover({0, 0, 0});
    Rigidbody& body = *m.Object().GetComponent<Rigidbody>();
    Frames(30);
    EXPECT_NEAR(m.GetTransform().Position().y, 0.0f, 0.03f) << "a loose contestant on a floor stays put";
    body.AddForce({0, 0, 5}, ForceMode::Impulse);
    Frames(90);
    Vec3 p = m.GetTransform().Position();
    EXPECT_GT(p.z, 1.5f);
    EXPECT_LT(p.y, -5.0f);
}

TEST_F(CharacterMoverTest, APushedContestantItsControllerDrivesDoesNotFallFromThePush) {
    CreateStaticBox("Stand", {0, -0.5f, 0}, {2, 1, 2});
    CharacterMover& m = CreateMover({0, 0, 0});
    Rigidbody& body = *m.Object().GetComponent<Rigidbody>();
    body.AddForce({0, 0, 5}, ForceMode::Impulse);
    std::vector<MoveContact> contacts;
    for (int i = 0; i < 90; ++i) {
        m.Move(Vec3::Zero(), contacts);  // a controller that holds the fall itself
        Frame();
    }
    EXPECT_NEAR(m.GetTransform().Position().y, 0.0f, 0.03f);
}

}  // namespace
}  // namespace scramble::testing
