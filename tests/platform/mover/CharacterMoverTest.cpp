#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Throws a contestant it hits up and away from it, the way the course's hammers do.
class Thrower : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override {
        if (!collision.rigidbody || !collision.Object().GetComponent<CharacterMover>()) return;
        collision.rigidbody->AddExplosionForce(50, GetTransform().Position() + Vec3::Up(), 5, 6,
                                               ForceMode::Impulse);
    }
};

// Counts the contacts that begin with it.
class Counter : public Component {
public:
    void OnCollisionEnter(const Collision&) override { ++begins; }
    int begins = 0;
};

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
    // Falls like an airborne controller does at its fastest fall, steering along `direction`.
    void Fall(CharacterMover& m, Vec3 direction, float seconds) {
        std::vector<MoveContact> contacts;
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            m.canClimbSteps = false;
            m.canClimbSteepSlopes = true;
            m.Move((direction * 5 + Vec3::Down() * 12) * kFrame, contacts);
            Frame();
        }
    }
    // Moves the capsule along `towards` until it all but touches what lies that way.
    void MoveUpTo(CharacterMover& m, Vec3 towards) {
        ASSERT_TRUE(m.Prepare());
        CharacterMover::SweepHit hit;
        towards = towards.Normalized();
        ASSERT_TRUE(m.Sweep(m.CapsuleCentre(), towards, hit));
        m.GetTransform().Translate(towards * (hit.distance - 0.0003f));
        m.SyncBody();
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

struct TouchingCase {
    const char* name;
    Vec3 feet;              // near the post; moved up to it until the capsule (radius 0.45) just touches it
    Vec3 towards;           // the way it is moved up to the post
    Vec3 direction;         // then the grounded input
    Vec3 along;             // the way it must slide
    bool airborne = false;  // falling at full speed instead of walking
};

class TouchingWallTest : public CharacterMoverTest, public ::testing::WithParamInterface<TouchingCase> {};

// A capsule that ends up touching a box with almost no gap (a grazing slide, the rounded corner of a
// box's collision margin) must still slide: a sweep that starts that close meets the box at once
// whichever way it goes, even along its face.
TEST_P(TouchingWallTest, ACapsuleTouchingAWallWithoutAGapStillSlidesAlongIt) {
    const TouchingCase& c = GetParam();
    CreateFloor(0, {60, 1, 200});
    // A door post, scaled as the courses' are: faces at x = -2.5 and -2.0, front face at z = 53.5.
    CreateStaticBox("Post", {-2.25f, 1.5f, 54}, {1, 1, 1}).Object().transform.SetLocalScale({0.5f, 3, 1});
    CharacterMover& m = CreateMover(c.feet);
    m.Object().GetComponent<CapsuleCollider>()->radius = 0.45f;
    Frame();
    MoveUpTo(m, c.towards);
    Vec3 start = m.GetTransform().Position();
    if (c.airborne)
        Fall(m, c.direction, 0.5f);
    else
        Walk(m, c.direction, 0.5f);
    Vec3 p = m.GetTransform().Position();
    EXPECT_GT(Dot(p - start, c.along), 0.3f) << c.name << " moved " << p.x - start.x << ", " << p.z - start.z;
    // Never into the post: its footprint stays a radius away from the capsule's axis.
    float dx = std::max({-2.5f - p.x, 0.0f, p.x + 2.0f}), dz = std::max({53.5f - p.z, 0.0f, p.z - 54.5f});
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 0.43f) << c.name << " went into the post";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TouchingWallTest,
    ::testing::Values(
        // Straight ahead against the rounded corner: off the corner, sideways.
        TouchingCase{"CornerHeadOn", {-2.65f, 0.01f, 53.03f}, {0.35f, 0, 0.94f}, {0, 0, 1}, {-1, 0, 0}},
        // Diagonally into the face: along it and past its free end.
        TouchingCase{"FaceDiagonal", {-2.25f, 0.01f, 53}, {0, 0, 1}, Vec3(1, 0, 1).Normalized(), {1, 0, 0}},
        TouchingCase{
            "FaceDiagonalOtherWay", {-2.25f, 0.01f, 53}, {0, 0, 1}, Vec3(-1, 0, 1).Normalized(), {-1, 0, 0}},
        // Jumping into the face and pressing on: down along it to the floor.
        TouchingCase{"AirborneIntoFace", {-2.25f, 1, 53}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoverTest, ACapsuleHangingOnAFloorsEdgeByItsRoundBottomRollsOff) {
    // The floor ends at x = 0; the lower cap's centre is a radius past the edge, level with the top.
    CreateStaticBox("Floor", {-5, 0, 0}, {1, 1, 1}).Object().transform.SetLocalScale({10, 1, 10});
    CharacterMover& m = CreateMover({0.6f, -0.45f, 0});
    m.Object().GetComponent<CapsuleCollider>()->radius = 0.45f;
    Frame();
    MoveUpTo(m, {-1, 0, 0});
    Fall(m, {0, 0, 0}, 0.5f);
    EXPECT_LT(m.GetTransform().Position().y, -3.0f);
}

TEST_F(CharacterMoverTest, ACapsuleCaughtOnALowStepsCornerClimbsIt) {
    CreateFloor();
    // A 0.15 step whose edge runs along x = 0.
    CreateStaticBox("Step", {5, 0.075f, 0}, {1, 1, 1}).Object().transform.SetLocalScale({10, 0.15f, 10});
    CharacterMover& m = CreateMover({-0.5f, 0.01f, 0});
    m.Object().GetComponent<CapsuleCollider>()->radius = 0.45f;
    Frame();
    MoveUpTo(m, {1, 0, 0});
    Walk(m, {1, 0, 0}, 0.5f);
    Vec3 p = m.GetTransform().Position();
    EXPECT_GT(p.x, 1.5f);
    EXPECT_NEAR(p.y, 0.15f, 0.03f);
}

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

TEST_F(CharacterMoverTest, AContestantPlacedJustAboveAFloorSettlesIntoContactWithItWhileNothingDrivesIt) {
    // The count-down: contestants are placed at the start and wait there undriven. What they stand on
    // must hear the touch then, not once the start lets them move.
    BoxCollider& floor = CreateFloor();
    auto& touches = floor.Object().AddComponent<Counter>();
    CharacterMover& m = CreateMover({0, 0.03f, 0});
    Frames(30);
    EXPECT_NEAR(m.GetTransform().Position().y, CharacterMover::kSkin, 0.005f);
    EXPECT_EQ(touches.begins, 1) << "the floor is touched once, while the contestant waits";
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

TEST_F(CharacterMoverTest, ADynamicBodyFallingOntoTheHeadThrowsTheContestantUpAndAway) {
    CreateFloor();
    CharacterMover& m = CreateMover({0, 0, 0});
    Rigidbody& body = *m.Object().GetComponent<Rigidbody>();
    Walk(m, {0, 0, 0}, 0.2f);
    // A hammer dropped squarely onto the head, a little to one side so the throw has a way to go.
    Rigidbody& hammer = CreateDynamicBox("Hammer", {0.1f, 6, 0}, {1.2f, 0.6f, 1.2f}, 10);
    hammer.Object().AddComponent<Thrower>();
    std::vector<MoveContact> contacts;
    int hit = -1;
    float highest = 0;
    // Until half a second after the hit.
    for (int i = 0; i < 120 && (hit < 0 || i - hit < 30); ++i) {
        // A grounded controller's ground clamp: the push has to carry the contestant against it.
        m.Move(Vec3::Down() * 5 * kFrame, contacts);
        Frame();
        if (hit < 0 && body.Velocity().y > 5) hit = i;
        highest = std::max(highest, m.GetTransform().Position().y);
    }
    ASSERT_GE(hit, 0) << "the hammer hits";
    EXPECT_GT(highest, 1.5f) << "thrown clearly up, not pressed into the floor by the hammer above";
}

TEST_F(CharacterMoverTest, APushIntoAWallStopsAtTheWall) {
    CreateFloor();
    CreateStaticBox("Wall", {2.5f, 2, 0}, {1, 4, 20});
    CharacterMover& m = CreateMover({0, 0, 0});
    Rigidbody& body = *m.Object().GetComponent<Rigidbody>();
    Walk(m, {0, 0, 0}, 0.1f);
    body.SetVelocity({20, 0, 0});
    Walk(m, {0, 0, 0}, 0.5f);
    EXPECT_NEAR(m.GetTransform().Position().x, 1.5f, 0.03f) << "the wall's face is at x = 2";
    EXPECT_LT(std::abs(body.Velocity().x), 0.1f) << "the wall took the push";
}

// The mover's sweeps leave out, before any narrow phase, the shapes they cannot reach. Whatever is
// left out must be what Bullet's own sweep would not have hit either: across a scan of targets
// from squarely in the way to well clear of it, through the grazes in between, both find the same
// hit at the same distance.
struct ReachCase {
    const char* name;
    enum Target { Contestant, Sphere, Box } target;
    bool down;       // the probe for ground (SweepDown) instead of a slide
    Vec3 turn = {};  // the box's, degrees
};

class SweepReachTest : public CharacterMoverTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SweepReachTest, SweepsFindWhatBulletsOwnSweepFindsAcrossNearMisses) {
    const ReachCase& c = GetParam();
    CharacterMover& m = CreateMover({0, 0, 0});
    m.canMove = false;  // stays put through the frames that move the target
    Transform* target = nullptr;
    CharacterMover* other = nullptr;
    switch (c.target) {
        case ReachCase::Contestant:
            other = &CreateMover({0, 0, 0}, "Other");
            other->canMove = false;
            target = &other->GetTransform();
            break;
        case ReachCase::Sphere: {
            SceneObject& o = scene().CreateObject("Ball");
            o.AddComponent<SphereCollider>().radius = 0.4f;
            target = &o.transform;
            break;
        }
        case ReachCase::Box:
            target = &CreateStaticBox("Block", {}, {1, 0.8f, 1.4f}, Quat::Euler(c.turn)).GetTransform();
            break;
    }
    ASSERT_TRUE(m.Prepare());
    float r, h;
    m.Object().GetComponent<CapsuleCollider>()->WorldSize(r, h);
    btCapsuleShape capsule(r, h - 2 * r);
    btSphereShape cap(r);
    // A slide goes diagonally, so that its box is loose about it, and as far as a frame's push; the
    // probe goes a little way down. The target stands a little off the way, from overlapping the
    // start to well beyond reach of the end.
    Vec3 centre = m.CapsuleCentre();
    Vec3 dir = c.down ? Vec3::Down() : Vec3(0.6f, 0, 0.8f);
    float length = c.down ? 0.3f : 0.4f;
    Vec3 from = c.down ? centre - Vec3::Up() * (h * 0.5f - r) : centre;
    Vec3 aside = (c.down ? Vec3(0.6f, 0, 0.8f) : Vec3(0.8f, 0, -0.6f)) * 0.3f;
    const btConvexShape* shape = c.down ? static_cast<btConvexShape*>(&cap) : &capsule;
    struct Reference : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* self;
        Reference(const btVector3& a, const btVector3& b, const btCollisionObject* s)
            : ClosestConvexResultCallback(a, b), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && PhysicsWorld::IsSolid(o);
        }
    };
    const btCollisionObject* self = m.Object().GetComponent<Rigidbody>()->BulletBody();
    int hits = 0, misses = 0;
    for (float offset = 0.3f; offset < 2.0f; offset += 0.004f) {
        target->SetPosition(from + dir * offset + aside - (other ? Vec3(0, 1, 0) : Vec3::Zero()));
        Frame();
        if (other) other->SyncBody();
        btTransform a(btQuaternion::getIdentity(), ToBt(from)),
            b(btQuaternion::getIdentity(), ToBt(from + dir * length));
        Reference ref(a.getOrigin(), b.getOrigin(), self);
        world->BulletWorld().convexSweepTest(shape, a, b, ref);
        CharacterMover::SweepHit hit;
        bool found = c.down ? m.SweepDown(centre, length, hit) : m.Sweep(centre, dir * length, hit);
        ASSERT_EQ(found, ref.hasHit()) << "offset " << offset;
        if (!found) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_EQ(hit.distance, ref.m_closestHitFraction * length) << "offset " << offset;
    }
    EXPECT_GT(hits, 5) << "the scan starts in the way";
    EXPECT_GT(misses, 5) << "the scan ends clear";
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepReachTest,
                         ::testing::Values(ReachCase{"ContestantSlide", ReachCase::Contestant, false},
                                           ReachCase{"ContestantProbe", ReachCase::Contestant, true},
                                           ReachCase{"SphereSlide", ReachCase::Sphere, false},
                                           ReachCase{"TurnedBoxSlide", ReachCase::Box, false, {0, 35, 0}},
                                           ReachCase{"TiltedBoxSlide", ReachCase::Box, false, {30, 45, 10}},
                                           ReachCase{"TiltedBoxProbe", ReachCase::Box, true, {30, 45, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The probe for ground answers from the box itself where static boxes are all there is below. It
// must find what Bullet's sweep finds: across a scan of floors from under the capsule to off its
// side, and from just touching its feet to out of the probe's reach, the same collider, the same
// walkable or not, and the hit within a few thousandths of the sweep's.
struct GroundProbeCase {
    const char* name;
    Vec3 turn;          // the floor's, degrees
    bool step = false;  // a second box beside the floor, a little higher, overlapping it
    enum Floor { StaticBox, Platform, Contestant } floor = StaticBox;
};

class GroundProbeTest : public CharacterMoverTest, public ::testing::WithParamInterface<GroundProbeCase> {};

TEST_P(GroundProbeTest, FindsWhatTheSweepFindsAcrossFloorsNearAndFar) {
    const GroundProbeCase& c = GetParam();
    CharacterMover& m = CreateMover({0, 0, 0});
    m.canMove = false;
    CharacterMover* other =
        c.floor == GroundProbeCase::Contestant ? &CreateMover({0, -5, 0}, "Other") : nullptr;
    Transform& floor =
        other ? other->GetTransform()
              : CreateStaticBox("Floor", {}, {1, 0.8f, 1.4f}, Quat::Euler(c.turn)).GetTransform();
    if (other) other->canMove = false;
    if (c.floor == GroundProbeCase::Platform) floor.Object().AddComponent<Rigidbody>().isKinematic = true;
    Transform* step = c.step ? &CreateStaticBox("Step", {}, {0.6f, 0.8f, 1.4f}).GetTransform() : nullptr;
    ASSERT_TRUE(m.Prepare());
    float r, h;
    m.Object().GetComponent<CapsuleCollider>()->WorldSize(r, h);
    Vec3 centre = m.CapsuleCentre();
    const float probe = 0.06f;
    int hits = 0, misses = 0;
    for (float across = -0.9f; across <= 0.9f; across += 0.03f)
        for (float gap = -0.01f; gap <= 0.1f; gap += 0.004f) {
            floor.SetPosition({across, other ? -gap - h : -gap - 0.4f, 0.1f});
            if (step) step->SetPosition({across + 0.5f, -gap - 0.4f + 0.02f, 0});
            Frame();
            if (other) other->SyncBody();
            ASSERT_TRUE(m.Prepare());
            CharacterMover::SweepHit swept, probed;
            bool found = m.SweepDown(centre, probe, swept);
            ASSERT_EQ(m.ProbeGround(centre, probe, probed), found) << "across " << across << " gap " << gap;
            if (!found) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_EQ(probed.collider, swept.collider) << "across " << across << " gap " << gap;
            EXPECT_EQ(m.IsFloor(probed.normal), m.IsFloor(swept.normal))
                << "across " << across << " gap " << gap;
            EXPECT_NEAR(probed.distance, swept.distance, 0.003f) << "across " << across << " gap " << gap;
            EXPECT_LT((probed.point - swept.point).Length(), 0.005f) << "across " << across << " gap " << gap;
            EXPECT_LT((probed.normal - swept.normal).Length(), 0.01f)
                << "across " << across << " gap " << gap;
        }
    EXPECT_GT(hits, 50) << "the scan has the floor under the feet";
    EXPECT_GT(misses, 50) << "the scan has it out of reach";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GroundProbeTest,
    ::testing::Values(GroundProbeCase{"Level", {0, 0, 0}}, GroundProbeCase{"Turned", {0, 35, 0}},
                      GroundProbeCase{"Tilted", {12, 30, 8}}, GroundProbeCase{"AtTheFloorAngle", {0, 0, 45}},
                      GroundProbeCase{"Steep", {0, 0, 60}}, GroundProbeCase{"UpsideDown", {180, 0, 0}},
                      GroundProbeCase{"BesideAStep", {0, 0, 0}, true},
                      GroundProbeCase{"OnAPlatform", {0, 20, 0}, false, GroundProbeCase::Platform},
                      GroundProbeCase{"OnAnotherContestant", {}, false, GroundProbeCase::Contestant}),
    [](const auto& info) { return std::string(info.param.name); });

// The mover's own sweeps answer boxes and other contestants from their shapes. They must find what
// Bullet's sweep finds: across a scan of a box from squarely in the way to clear of it, past its edges and
// corners and from touching the capsule at the start to beyond the end of the sweep, the same collider, a hit
// as far (measured along its normal, which is where Bullet's estimate lies) and the same normal.
struct SlideCase {
    const char* name;
    Vec3 turn;       // the box's, degrees
    Vec3 direction;  // of the sweep
    float length = 0.4f;
    Vec3 size = {1, 0.8f, 1.4f};
    bool contestant = false;  // another contestant in place of the box
};

class SlideSweepTest : public CharacterMoverTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideSweepTest, FindsWhatBulletsSweepFindsAcrossBoxesInTheWayAndBeside) {
    const SlideCase& c = GetParam();
    CharacterMover& m = CreateMover({0, 0, 0});
    m.canMove = false;
    CharacterMover* other = c.contestant ? &CreateMover({0, -5, 0}, "Other") : nullptr;
    if (other) other->canMove = false;
    Transform& box = other ? other->GetTransform()
                           : CreateStaticBox("Block", {}, c.size, Quat::Euler(c.turn)).GetTransform();
    ASSERT_TRUE(m.Prepare());
    Vec3 centre = m.CapsuleCentre();
    Vec3 dir = c.direction.Normalized();
    // Across the way (level, and up the capsule) and along it, from overlapping the capsule's
    // start to beyond the reach of its end.
    Vec3 across =
        Cross(dir, Vec3::Up()).SqrLength() > 1e-6f ? Cross(dir, Vec3::Up()).Normalized() : Vec3(1, 0, 0);
    Vec3 over = Cross(across, dir).Normalized();
    int hits = 0, misses = 0;
    for (float aside = -1.6f; aside <= 1.6f; aside += 0.1f)
        for (float lift = -1.5f; lift <= 1.5f; lift += 0.25f)
            for (float ahead = 0.6f; ahead <= 2.2f; ahead += 0.037f) {
                box.SetPosition(centre + dir * ahead + across * aside + over * lift -
                                (other ? Vec3::Up() : Vec3()));
                Frame();
                if (other) other->SyncBody();
                ASSERT_TRUE(m.Prepare());
                CharacterMover::SweepHit swept, slid;
                bool found = m.Sweep(centre, dir * c.length, swept);
                std::string at = "aside " + std::to_string(aside) + " lift " + std::to_string(lift) +
                                 " ahead " + std::to_string(ahead);
                ASSERT_EQ(m.SlideSweep(centre, dir * c.length, slid), found) << at;
                if (!found) {
                    ++misses;
                    continue;
                }
                ++hits;
                EXPECT_EQ(slid.collider, swept.collider) << at;
                float facing = std::fabs(Dot(dir, swept.normal));
                EXPECT_NEAR(slid.distance * facing, swept.distance * facing, 0.003f) << at;
                EXPECT_LT((slid.normal - swept.normal).Length(), 0.02f)
                    << at;  // Bullet's estimate at an edge
                EXPECT_NEAR(Dot(slid.point - swept.point, swept.normal), 0, 0.005f) << at;
            }
    EXPECT_GT(hits, 100) << "the scan has the box in the way";
    EXPECT_GT(misses, 100) << "the scan has it clear";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SlideSweepTest,
    ::testing::Values(SlideCase{"LevelIntoAFace", {0, 0, 0}, {0, 0, 1}},
                      SlideCase{"LevelDiagonally", {0, 0, 0}, {0.6f, 0, 0.8f}},
                      SlideCase{"GrazingAFace", {0, 0, 0}, {0.05f, 0, 1}, 1.2f},
                      SlideCase{"IntoATurnedBox", {0, 35, 0}, {0, 0, 1}},
                      SlideCase{"IntoATiltedBox", {30, 45, 10}, {0.6f, 0, 0.8f}},
                      SlideCase{"DownOntoALedge", {0, 0, 0}, {0, -1, 0}, 0.4f, {1, 0.8f, 1.4f}},
                      SlideCase{"DownOntoASlope", {0, 0, 25}, {0.2f, -1, 0}},
                      SlideCase{"UpIntoACeiling", {0, 20, 0}, {0, 1, 0.3f}},
                      SlideCase{"IntoALowStep", {0, 0, 0}, {0.3f, 0, 1}, 0.4f, {2, 0.3f, 1}},
                      SlideCase{"IntoAnotherContestant", {}, {0.6f, 0, 0.8f}, 0.4f, {}, true},
                      SlideCase{"DownOntoAnotherContestant", {}, {0.1f, -1, 0}, 0.4f, {}, true},
                      SlideCase{"UpIntoAnotherContestant", {}, {0, 1, 0.2f}, 0.4f, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The ground probes keep their last answers for a contestant that asks the same again; what lies
// below moving or turning between two questions must still be seen, by either probe.
struct ProbeAgainCase {
    const char* name;
    bool kinematic;   // the floor a kinematic body's box, else a static box
    bool fromShapes;  // ProbeGround, else SweepDown
    float lower;      // how far the floor goes down between the questions
    float tilt;       // degrees the floor turns about z between them
};

class ProbeAgainTest : public PhysicsTestContext, public ::testing::WithParamInterface<ProbeAgainCase> {};

TEST_P(ProbeAgainTest, AProbeAskedAgainSeesTheFloorWhereItIsNow) {
    const ProbeAgainCase& c = GetParam();
    SceneObject* floor = nullptr;
    if (c.kinematic) {
        Rigidbody& rb = CreateDynamicBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
        rb.isKinematic = true;
        floor = &rb.Object();
    } else {
        floor = &CreateStaticBox("Floor", {0, -0.5f, 0}, {4, 1, 4}).Object();
    }
    CharacterMover& m = CreateMover({0, 0.1f, 0});
    m.canMove = false;
    SimulateSingleStep();
    auto probe = [&](CharacterMover::SweepHit& hit) {
        m.Prepare();
        return c.fromShapes ? m.ProbeGround(m.CapsuleCentre(), 0.5f, hit)
                            : m.SweepDown(m.CapsuleCentre(), 0.5f, hit);
    };
    CharacterMover::SweepHit first, again;
    ASSERT_TRUE(probe(first));
    ASSERT_TRUE(probe(again));
    EXPECT_EQ(again.distance, first.distance);
    EXPECT_NEAR(first.distance, 0.1f, 0.002f);

    floor->transform.SetPositionAndRotation({0, -0.5f - c.lower, 0}, Quat::Euler(0, 0, c.tilt));
    SimulateSingleStep();
    CharacterMover::SweepHit moved;
    ASSERT_TRUE(probe(moved));
    // A turned box meets the sphere where its face is highest under it: the face through the
    // centre, raised by the radius's share of the turn.
    float radius = 0.5f, t = c.tilt * kDegToRad;
    float top = -c.lower - 0.5f + 0.5f / std::cos(t) + radius * (1 / std::cos(t) - 1);
    EXPECT_NEAR(moved.distance, 0.1f - top, 0.003f);
    EXPECT_NEAR(Dot(moved.normal, Vec3::Up()), std::cos(t), 0.002f);
    EXPECT_EQ(moved.collider->Object().name, "Floor");
}

INSTANTIATE_TEST_SUITE_P(Rows, ProbeAgainTest,
                         ::testing::Values(ProbeAgainCase{"StaticLoweredSwept", false, false, 0.05f, 0},
                                           ProbeAgainCase{"StaticLoweredFromShapes", false, true, 0.05f, 0},
                                           ProbeAgainCase{"StaticTurnedSwept", false, false, 0, 10},
                                           ProbeAgainCase{"KinematicLoweredSwept", true, false, 0.05f, 0},
                                           ProbeAgainCase{"KinematicTurnedFromShapes", true, true, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller probes for ground as its frame begins and then moves; the move takes over what
// the probe gathered around it, but only while nothing in the broadphase has changed since.
TEST_F(CharacterMoverTest, AMoveAfterTheGroundProbeMeetsWhatCameIntoItsWaySinceTheProbe) {
    CreateFloor();
    CharacterMover& m = CreateMover({0, 0, 0});
    CharacterMover& other = CreateMover({6, 0, 0}, "Other");
    Frame();
    std::vector<MoveContact> contacts;
    m.Move({0.5f, 0, 0}, contacts);  // the probe gathers as far ahead as this move reached
    Frame();
    GroundInfo ground;
    ASSERT_TRUE(m.Object().GetComponent<GroundDetector>()->DetectGround(ground));
    // Far beyond what the probe gathered, and now right in the way.
    other.GetTransform().SetPosition({1.8f, 0, 0});
    other.SyncBody();
    m.Move({0.5f, 0, 0}, contacts);
    EXPECT_LT(m.GetTransform().Position().x, 0.81f);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts[0].collider->Object().name, "Other");
}

// Taken over, the probe's gathering gives the move's sweeps the objects their own walks would
// meet, in the same order (of floor tiles side by side, equally near, the first met is the one
// stood on), so the move comes out the same to the bit.
TEST_F(CharacterMoverTest, AMoveAfterTheGroundProbeComesOutAsTheSameMoveWithoutIt) {
    for (int i = 0; i < 4; ++i) CreateStaticBox("Tile" + std::to_string(i), {i - 1.5f, -0.5f, 0}, {1, 1, 4});
    CreateStaticBox("Wall", {1.2f, 1, 1.2f}, {0.4f, 2, 0.4f});
    CreateStaticBox("Step", {-1.1f, 0.1f, 0.9f}, {0.6f, 0.2f, 0.6f});
    CreateMover({0.6f, 0, -1.1f}, "Other");
    CharacterMover& m = CreateMover({0, 0, 0});
    GroundDetector& detector = *m.Object().GetComponent<GroundDetector>();
    Frame();
    const Vec3 start = m.GetTransform().Position();
    // Along the seam between two tiles, to the wall and the step, up, and into the other contestant.
    const Vec3 moves[] = {
        {0, -0.1f, 0.6f}, {0.6f, -0.1f, 0.6f}, {-0.6f, -0.1f, 0.6f}, {0.5f, 0.3f, 0}, {0.4f, -0.1f, -0.6f}};
    for (const Vec3& d : moves) {
        auto moveFromStart = [&](bool probeFirst, std::vector<MoveContact>& contacts) {
            m.GetTransform().SetPosition(start);
            m.SyncBody();
            if (probeFirst) {
                GroundInfo ground;
                m.Move(d, contacts);  // the probe gathers as far ahead as this move reaches
                m.GetTransform().SetPosition(start);
                m.SyncBody();
                detector.DetectGround(ground);
            }
            m.Move(d, contacts);
            return m.GetTransform().Position();
        };
        std::vector<MoveContact> probed, walked;
        Vec3 after = moveFromStart(true, probed), alone = moveFromStart(false, walked);
        EXPECT_EQ(after, alone) << "move " << d.x << " " << d.y << " " << d.z;
        ASSERT_EQ(probed.size(), walked.size());
        for (size_t i = 0; i < probed.size(); ++i) {
            EXPECT_EQ(probed[i].collider, walked[i].collider);
            EXPECT_EQ(probed[i].position, walked[i].position);
            EXPECT_EQ(probed[i].normal, walked[i].normal);
        }
    }
}

}  // namespace
}  // namespace scramble::testing
