#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class PhysicsWorldTest : public PhysicsTestContext {};

TEST_F(PhysicsWorldTest, DynamicBoxFallsOntoTheFloorAndComesToRestOnIt) {
    CreateFloor();
    Rigidbody& box = CreateDynamicBox("Box", {0, 3, 0});
    // Three seconds is plenty for a one-unit drop to settle.
    Simulate(3);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(box.Velocity().Length(), 0.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, StaticColliderFollowsItsTransformWhenMovedFromOutside) {
    BoxCollider& gate = CreateStaticBox("Gate", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // A tween slides the gate away: the next step picks up the new place.
    gate.GetTransform().SetPosition({0, 0, 15});
    Frame();
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_EQ(hit.collider, &gate);
}

// A static collider two levels down a course moved, once the world is built, by a change anywhere
// up its hierarchy, with nothing joining or leaving the world in between: the next step must find
// the new place all the same. The gate starts 10 ahead, 1 deep; `expected` is the ray's new hit.
struct MoveCase {
    const char* name;
    void (*move)(Transform& course, Transform& post, Transform& gate, Transform& elsewhere);
    float expected;
};

class StaticMoveTest : public PhysicsTestContext, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StaticMoveTest, AStaticColliderIsFoundWhereAnyChangeUpItsHierarchyPutsIt) {
    Transform& course = scene().CreateObject("Course").transform;
    Transform& post = scene().CreateObject("Post", &course).transform;
    SceneObject& gate = scene().CreateObject("Gate", &post);
    gate.transform.SetLocalPosition({0, 0, 10});
    gate.AddComponent<BoxCollider>().size = {4, 4, 1};
    Transform& elsewhere = scene().CreateObject("Elsewhere").transform;
    elsewhere.SetPosition({0, 0, 3});
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 40, hit));
    ASSERT_NEAR(hit.distance, 9.5f, 1e-3f);
    GetParam().move(course, post, gate.transform, elsewhere);
    Frame();
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 40, hit));
    EXPECT_NEAR(hit.distance, GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorldTest, StaticMoveTest,
                         ::testing::Values(MoveCase{"course local position",
                                                    [](Transform& c, Transform&, Transform&, Transform&) {
                                                        c.SetLocalPosition({0, 0, 5});
                                                    },
                                                    14.5f},
                                           MoveCase{"post local rotation",
                                                    [](Transform&, Transform& p, Transform&, Transform&) {
                                                        // Half a turn about a post 12 ahead brings the gate
                                                        // to 2 ahead.
                                                        p.SetLocalPosition({0, 0, 12});
                                                        p.SetLocalRotation(Quat::Euler(0, 180, 0));
                                                    },
                                                    1.5f},
                                           MoveCase{"gate local euler angles",
                                                    [](Transform&, Transform&, Transform& g, Transform&) {
                                                        // A quarter turn shows the 4-wide side: 2 nearer.
                                                        g.SetLocalEulerAngles({0, 90, 0});
                                                    },
                                                    8.0f},
                                           MoveCase{"course translated",
                                                    [](Transform& c, Transform&, Transform&, Transform&) {
                                                        c.Translate({0, 0, -4});
                                                    },
                                                    5.5f},
                                           MoveCase{"post parented keeping its local place",
                                                    [](Transform&, Transform& p, Transform&, Transform& e) {
                                                        p.SetParent(&e, false);
                                                    },
                                                    12.5f}),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST_F(PhysicsWorldTest, AColliderEnabledAgainIsPartOfItsBodyAgain) {
    SceneObject& cart = scene().CreateObject("Cart");
    auto& body = cart.AddComponent<Rigidbody>();
    body.isKinematic = true;
    SceneObject& side = scene().CreateObject("Side", &cart.transform);
    auto& box = side.AddComponent<BoxCollider>();
    Frame();
    ASSERT_EQ(box.AttachedRigidbody(), &body);
    box.SetEnabled(false);
    Frame();
    box.SetEnabled(true);
    Frame();
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    // And it moves with the body, not left behind as scenery.
    cart.transform.SetPosition({0, 0, 10});
    Frame();
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, CollidersScaleWithTheirObjectsWorldScale) {
    SceneObject& parent = scene().CreateObject("Course");
    parent.transform.SetLocalScale({2, 2, 2});
    SceneObject& child = scene().CreateObject("Block", &parent.transform);
    child.transform.SetLocalPosition({0, 0, 5});
    child.transform.SetLocalScale({1, 1, 3});
    child.AddComponent<BoxCollider>();
    RaycastHit hit;
    // World centre z = 10, world depth 1 x 3 x 2 = 6: the near face is at z = 7.
    ASSERT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsItsTransformAndShovesADynamicBox) {
    CreateFloor();
    SceneObject& pusher = scene().CreateObject("Pusher");
    pusher.transform.SetPosition({-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    pusher.AddComponent<Rigidbody>().isKinematic = true;
    Rigidbody& box = CreateDynamicBox("Box", {0, 0.5f, 0});
    Frames(10);
    // The pusher advances 3 units along x over one second, through where the box stood.
    for (int i = 0; i < 60; ++i) {
        pusher.transform.Translate({3.0f / 60, 0, 0});
        Frame();
    }
    EXPECT_GT(box.GetTransform().Position().x, 1.4f);
    EXPECT_NEAR(pusher.transform.Position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, SettingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    Rigidbody& ball = CreateDynamicSphere("Ball", {0, 10, 0});
    ball.useGravity = false;
    ball.SetVelocity({1, 0, 0});
    Frame();
    ball.GetTransform().SetPosition({50, 10, 0});
    Frame();
    EXPECT_NEAR(ball.GetTransform().Position().x, 50 + 1.0f / 60, 1e-4f);
    EXPECT_NEAR(ball.Velocity().x, 1.0f, 1e-5f);
}

struct BlastCase {
    const char* name;
    Vec3 body;      // position of the body; the blast is at the origin
    float lift;     // upward modifier
    Vec3 expected;  // velocity change for strength 12, radius 6, mass 2, impulse mode
};

class ExplosionForceTest : public PhysicsTestContext, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionForceTest, PushFallsOffLinearlyToTheRadiusAndLiftsFromTheLoweredCentre) {
    const BlastCase& c = GetParam();
    Rigidbody& ball = CreateDynamicSphere("Ball", c.body, 0.25f);
    ball.mass = 2;
    ball.useGravity = false;
    Frame();
    ball.AddExplosionForce(12, {0, 0, 0}, 6, c.lift, ForceMode::Impulse);
    Vec3 v = ball.Velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.name;
}

// Strength 12 at distance d gives an impulse 12 (1 - d/6), i.e. a speed of 6 (1 - d/6) at mass 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExplosionForceTest,
    ::testing::Values(BlastCase{"half way, level", {3, 0, 0}, 0, {3, 0, 0}},
                      BlastCase{"at the radius", {6, 0, 0}, 0, {0, 0, 0}},
                      BlastCase{"beyond the radius", {0, 0, 7}, 0, {0, 0, 0}},
                      // Centre lowered by 3 below a body 3 away: 45 degrees up, yet
                      // the fall-off still uses the true distance 3.
                      BlastCase{"lifted", {3, 0, 0}, 3, {3 * 0.70710678f, 3 * 0.70710678f, 0}}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(PhysicsWorldTest, ForceModesScaleByMassAndStepLengthAsDocumented) {
    Rigidbody& ball = CreateDynamicSphere("Ball", {0, 10, 0});
    ball.mass = 4;
    ball.useGravity = false;
    Frame();
    ball.AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(ball.Velocity().x, 2.0f, 1e-5f);
    ball.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(ball.Velocity().z, 3.0f, 1e-5f);
    // A force lasts one step: 240 N on 4 kg for 1/60 s is 1 unit per second.
    ball.AddForce({0, 240, 0}, ForceMode::Force);
    Frame();
    EXPECT_NEAR(ball.Velocity().y, 1.0f, 1e-4f);
    Frame();
    EXPECT_NEAR(ball.Velocity().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, HingeAngleReadsTheLiveTiltOfASeeSaw) {
    SceneObject& board = scene().CreateObject("SeeSaw");
    board.transform.SetPosition({0, 2, 0});
    board.AddComponent<BoxCollider>().size = {6, 0.2f, 1};
    auto& rb = board.AddComponent<Rigidbody>();
    rb.mass = 5;
    rb.angularDrag = 0;
    auto& hinge = board.AddComponent<HingeJoint>();
    hinge.axis = {0, 0, 1};
    Frame();
    EXPECT_NEAR(hinge.Angle(), 0.0f, 0.01f);
    // A weight on the +x end turns it about z.
    for (int i = 0; i < 30; ++i) {
        rb.AddForceAtPosition({0, -50, 0}, {3, 2, 0});
        Frame();
    }
    float angle = hinge.Angle();
    EXPECT_GT(std::fabs(angle), 5.0f);
    Vec3 e = board.transform.EulerAngles();
    float tilt = e.z > 180 ? e.z - 360 : e.z;
    EXPECT_NEAR(std::fabs(angle), std::fabs(tilt), 0.5f);
    // The hinge holds the board in place while it turns.
    EXPECT_NEAR(board.transform.Position().y, 2.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsEveryColliderInsideTriggersIncludedInCreationOrder) {
    BoxCollider& near = CreateStaticBox("Near", {2, 0, 0}, {1, 1, 1});
    CreateStaticBox("Far", {10, 0, 0}, {1, 1, 1});
    BoxCollider& zone = CreateStaticBox("Zone", {0, 0, 3}, {1, 1, 1});
    zone.isTrigger = true;
    Rigidbody& ball = CreateDynamicSphere("Ball", {-2, 0, 0});
    auto found = world->OverlapSphere({0, 0, 0}, 3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], &near);
    EXPECT_EQ(found[1], &zone);
    EXPECT_EQ(found[2]->AttachedRigidbody(), &ball);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsContestantsAndDynamicBodiesByTheirColliders) {
    CreateFloor();
    CharacterMover& near = CreateMover({0, 0, 4}, "Near");
    CreateMover({0, 0, 9}, "Far");
    Rigidbody& crate = CreateDynamicBox("Crate", {-3, 0.5f, 0});
    Frames(3);
    // A blast at floor level, the way a bomb looks for whom to throw.
    auto found = world->OverlapSphere({0, 0.5f, 0}, 5);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->Object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Floor", "Near", "Crate"}));
    EXPECT_EQ(found[1]->AttachedRigidbody(), near.Object().GetComponent<Rigidbody>());
    EXPECT_EQ(found[2]->AttachedRigidbody(), &crate);
}

TEST_F(PhysicsWorldTest, DeactivatedObjectsLeaveTheWorldAndComeBackWhenActivated) {
    BoxCollider& wall = CreateStaticBox("Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    wall.Object().SetActive(false);
    EXPECT_FALSE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
    wall.Object().SetActive(true);
    EXPECT_TRUE(world->Raycast({0, 0, 0}, Vec3::Forward(), 20, hit));
}

// Runs a small pile-up and returns the final positions.
std::vector<Vec3> PileUp(uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    SceneObject& floor = engine.GetScene().CreateObject("Floor");
    floor.transform.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = engine.GetScene().CreateObject("Box");
        o.transform.SetPositionAndRotation(
            {engine.GetRandom().Range(-1.0f, 1.0f), 1.0f + i * 1.1f, engine.GetRandom().Range(-1.0f, 1.0f)},
            Quat::Euler(0, engine.GetRandom().Range(0.0f, 90.0f), 0));
        o.AddComponent<BoxCollider>();
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    engine.Simulate(4);
    std::vector<Vec3> out;
    for (Rigidbody* b : bodies) out.push_back(b->GetTransform().Position());
    return out;
}

TEST(PhysicsDeterminismTest, TheSameSeedGivesBitIdenticalPositions) {
    Log::SetEcho(false);
    std::vector<Vec3> first = PileUp(7), second = PileUp(7);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
}

}  // namespace
}  // namespace scramble::testing
