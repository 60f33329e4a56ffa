#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Writes every event it hears as "<event> <other object's name>".
class EventLog : public Component {
public:
    std::vector<std::string>* lines = nullptr;
    std::function<void(Collider&)> onEnter;
    Vec3 firstNormal{};
    void OnTriggerEnter(Collider& other) override {
        lines->push_back(Object().name + " trigger-enter " + other.Object().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        lines->push_back(Object().name + " trigger-exit " + other.Object().name);
    }
    void OnCollisionEnter(const Collision& c) override {
        lines->push_back(Object().name + " enter " + c.Object().name);
        if (!Hears(c)) return;
        if (!c.contacts.empty() && firstNormal == Vec3::Zero()) firstNormal = c.contacts[0].normal;
    }
    void OnCollisionStay(const Collision& c) override {
        if (Hears(c) && !c.contacts.empty()) ++stays;
    }
    /// When set, firstNormal and stays only count contacts with the object of this name.
    std::string only;
    bool Hears(const Collision& c) const { return only.empty() || c.Object().name == only; }
    void OnCollisionExit(const Collision& c) override {
        lines->push_back(Object().name + " exit " + c.Object().name);
    }
    int stays = 0;
};

class PhysicsEventsTest : public PhysicsTestContext {
protected:
    EventLog& Listen(SceneObject& o) {
        auto& l = o.AddComponent<EventLog>();
        l.lines = &lines;
        return l;
    }
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::string> lines;
};

TEST_F(PhysicsEventsTest, ABallDroppedThroughATriggerEntersAndLeavesItOnceAndBothSidesHear) {
    BoxCollider& zone = CreateStaticBox("Zone", {0, 5, 0}, {4, 1, 4});
    zone.isTrigger = true;
    Listen(zone.Object());
    Rigidbody& ball = CreateDynamicSphere("Ball", {0, 8, 0}, 0.3f);
    Listen(ball.Object());
    Simulate(2);
    EXPECT_EQ(Count("Zone trigger-enter Ball"), 1);
    EXPECT_EQ(Count("Zone trigger-exit Ball"), 1);
    EXPECT_EQ(Count("Ball trigger-enter Zone"), 1);
    EXPECT_EQ(Count("Ball trigger-exit Zone"), 1);
    // A trigger never stops anything.
    EXPECT_LT(ball.GetTransform().Position().y, 0);
}

TEST_F(PhysicsEventsTest, ACapsuleWanderingDeepInsideAWideTriggerStaysInItUntilItLeaves) {
    // Placed right in the middle and walked round well inside, the capsule's core overlaps the
    // zone's in every step, far from any side: the overlap alone keeps it in.
    BoxCollider& zone = CreateStaticBox("Zone", {0, 1, 0}, {10, 4, 10});
    zone.isTrigger = true;
    Listen(zone.Object());
    SceneObject& walker = scene().CreateObject("Walker");
    walker.transform.SetPosition({0, 1, 0});
    walker.AddComponent<CapsuleCollider>();
    walker.AddComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 120; ++i) {
        float turn = 0.05f * float(i);
        walker.transform.SetPosition({2 * std::sin(turn), 1, 2 - 2 * std::cos(turn)});
        Frame();
        ASSERT_EQ(Count("Zone trigger-enter Walker"), 1) << "step " << i;
        ASSERT_EQ(Count("Zone trigger-exit Walker"), 0) << "step " << i;
    }
    walker.transform.SetPosition({0, 1, 20});
    Frame();
    EXPECT_EQ(Count("Zone trigger-exit Walker"), 1);
}

TEST_F(PhysicsEventsTest, ContactBeginsStaysAndEndsWithPointsAndNormalsTowardsTheReceiver) {
    CreateFloor();
    Listen(scene().Find("Floor")->transform.Object());
    Rigidbody& box = CreateDynamicBox("Box", {0, 1.5f, 0});
    EventLog& boxLog = Listen(box.Object());
    Simulate(1.5f);
    EXPECT_EQ(Count("Box enter Floor"), 1);
    EXPECT_EQ(Count("Floor enter Box"), 1);
    EXPECT_GT(boxLog.stays, 30);
    // The box hears a normal pointing away from the floor, up towards itself.
    EXPECT_NEAR(boxLog.firstNormal.y, 1.0f, 0.01f);
    box.GetTransform().SetPosition({0, 10, 0});
    Simulate(0.1f);
    EXPECT_EQ(Count("Box exit Floor"), 1);
    EXPECT_EQ(Count("Floor exit Box"), 1);
}

TEST_F(PhysicsEventsTest, AColliderOnAChildReportsToTheChildAndToTheObjectHoldingTheBody) {
    CreateFloor();
    SceneObject& cart = scene().CreateObject("Cart");
    cart.transform.SetPosition({0, 1, 0});
    cart.AddComponent<Rigidbody>();
    SceneObject& wheel = scene().CreateObject("Wheel", &cart.transform);
    wheel.AddComponent<SphereCollider>().radius = 0.4f;
    Listen(cart);
    Listen(wheel);
    Simulate(1.5f);
    EXPECT_EQ(Count("Cart enter Floor"), 1);
    EXPECT_EQ(Count("Wheel enter Floor"), 1);
}

// How a contestant standing in a trigger can leave the world.
struct LeaveCase {
    const char* name;
    std::function<void(Scene&, Collider&)> leave;
};

class TriggerLeaveTest : public PhysicsEventsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, LeavingTheWorldInsideATriggerEndsTheOverlapAtOnceForTheOtherSide) {
    BoxCollider& zone = CreateStaticBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone.isTrigger = true;
    Listen(zone.Object());
    CharacterMover& contestant = CreateMover({0, 0, 0});
    Frames(2);
    ASSERT_EQ(Count("Zone trigger-enter Contestant"), 1);
    GetParam().leave(scene(), *contestant.Object().GetComponent<CapsuleCollider>());
    // The exit comes at once, not one step later, and exactly once.
    EXPECT_EQ(Count("Zone trigger-exit Contestant"), 1);
    Frames(3);
    EXPECT_EQ(Count("Zone trigger-exit Contestant"), 1);
    EXPECT_EQ(world->PairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TriggerLeaveTest,
    ::testing::Values(LeaveCase{"ColliderDisabled", [](Scene&, Collider& c) { c.SetEnabled(false); }},
                      LeaveCase{"ObjectDeactivated",
                                [](Scene&, Collider& c) { c.Object().SetActive(false); }},
                      LeaveCase{"ObjectDestroyed",
                                [](Scene& s, Collider& c) {
                                    s.Destroy(c.Object());
                                    s.ApplyDestroys(0);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a contestant driven by its mover touches: the mover keeps a skin of space between the capsule
// and everything, yet standing on, leaning on and walking into a collider are contacts.
class ContestantTouchTest;
struct TouchCase {
    const char* name;
    /// Builds what the contestant meets (named "Thing") and returns it.
    std::function<Collider&(ContestantTouchTest&)> build;
    /// Walking direction (zero: stand still).
    Vec3 walk;
    /// The normal the contestant hears, pointing from the thing towards it.
    Vec3 normal;
};

class ContestantTouchTest : public PhysicsEventsTest, public ::testing::WithParamInterface<TouchCase> {
public:
    BoxCollider& Box(Vec3 centre, Vec3 size) { return CreateStaticBox("Thing", centre, size); }
    BoxCollider& RestingBox(Vec3 centre, Vec3 size) {
        Rigidbody& body = CreateDynamicBox("Thing", centre, size, 50);
        Simulate(3);  // settles and falls asleep on the floor
        return *body.Object().GetComponent<BoxCollider>();
    }

protected:
    // One frame of a grounded controller: input plus the push down onto the floor.
    void Step(CharacterMover& m, Vec3 walk) {
        std::vector<MoveContact> contacts;
        m.Move((walk * 3 + Vec3::Down() * 3) * kFrame, contacts);
        Frame();
    }
    BoxCollider& Floor() { return *scene().Find("Floor")->GetComponent<BoxCollider>(); }
};

TEST_P(ContestantTouchTest, BeginsStaysEveryStepWithPointsAndEndsOnBothSides) {
    const TouchCase& c = GetParam();
    CreateFloor();
    Collider& thing = c.build(*this);
    EventLog& thingLog = Listen(thing.Object());
    CharacterMover& m = CreateMover({0, 0, 0});
    EventLog& log = Listen(m.Object());
    log.only = "Thing";
    for (int i = 0; i < 60; ++i) Step(m, c.walk);
    EXPECT_EQ(Count("Contestant enter Thing"), 1) << c.name;
    EXPECT_EQ(Count("Thing enter Contestant"), 1) << c.name;
    EXPECT_NEAR(Dot(log.firstNormal, c.normal), 1.0f, 0.02f) << c.name;
    EXPECT_NEAR(Dot(thingLog.firstNormal, c.normal), -1.0f, 0.02f) << c.name;
    int stays = log.stays;
    for (int i = 0; i < 10; ++i) Step(m, c.walk);
    EXPECT_EQ(log.stays - stays, 10) << c.name;
    EXPECT_EQ(Count("Contestant exit Thing"), 0) << c.name;
    // Taken to the other end of the floor: the contact ends, for both.
    m.GetTransform().SetPosition({20, 0, 20});
    Step(m, {});
    EXPECT_EQ(Count("Contestant exit Thing"), 1) << c.name;
    EXPECT_EQ(Count("Thing exit Contestant"), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContestantTouchTest,
    ::testing::Values(TouchCase{"StandingOnATile",
                                // A tile lying on the floor, its top a hair above the floor's.
                                [](ContestantTouchTest& t) -> Collider& {
                                    return t.Box({0, 0.05f, 0}, {3, 0.1f, 3});
                                },
                                {},
                                {0, 1, 0}},
                      TouchCase{"WalkingIntoAStaticBumper",
                                [](ContestantTouchTest& t) -> Collider& {
                                    return t.Box({2, 1, 0}, {1, 2, 4});
                                },
                                {1, 0, 0},
                                {-1, 0, 0}},
                      TouchCase{"WalkingIntoARestingPillow",
                                [](ContestantTouchTest& t) -> Collider& {
                                    return t.RestingBox({2, 0.5f, 0}, {1, 1, 4});
                                },
                                {1, 0, 0},
                                {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// How a tile under a standing contestant can leave the world.
class ContactLeaveTest : public PhysicsEventsTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void Step(CharacterMover& m) {
        std::vector<MoveContact> contacts;
        m.Move(Vec3::Down() * 3 * kFrame, contacts);
        Frame();
    }
};

TEST_P(ContactLeaveTest, AFloorLeavingTheWorldEndsTheContestantsContactAtOnce) {
    CreateFloor();
    BoxCollider& tile = CreateStaticBox("Thing", {0, 0.05f, 0}, {3, 0.1f, 3});
    CharacterMover& m = CreateMover({0, 0, 0});
    Listen(m.Object());
    Frames(1);
    for (int i = 0; i < 5; ++i) Step(m);
    ASSERT_EQ(Count("Contestant enter Thing"), 1);
    GetParam().leave(scene(), tile);
    EXPECT_EQ(Count("Contestant exit Thing"), 1);
    Step(m);
    EXPECT_EQ(Count("Contestant exit Thing"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContactLeaveTest,
    ::testing::Values(LeaveCase{"ColliderDisabled", [](Scene&, Collider& c) { c.SetEnabled(false); }},
                      LeaveCase{"ObjectDeactivated",
                                [](Scene&, Collider& c) { c.Object().SetActive(false); }},
                      LeaveCase{"ObjectDestroyed",
                                [](Scene& s, Collider& c) {
                                    s.Destroy(c.Object());
                                    s.ApplyDestroys(0);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsEventsTest, AnInactiveObjectHearsNothingWhileItsPartnerStillDoes) {
    BoxCollider& zone = CreateStaticBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone.isTrigger = true;
    Listen(zone.Object());
    CharacterMover& contestant = CreateMover({0, 0, 0});
    Listen(contestant.Object());
    Frames(2);
    contestant.Object().SetActive(false);
    EXPECT_EQ(Count("Zone trigger-exit Contestant"), 1);
    EXPECT_EQ(Count("Contestant trigger-exit Zone"), 0);
}

TEST_F(PhysicsEventsTest, HandlersThatDeactivateAndDestroyOthersMidDispatchLeaveTheWalkIntact) {
    BoxCollider& zone = CreateStaticBox("Zone", {0, 1, 0}, {10, 2, 10});
    zone.isTrigger = true;
    EventLog& log = Listen(zone.Object());
    CharacterMover& a = CreateMover({-2, 0, 0}, "A");
    CharacterMover& b = CreateMover({2, 0, 0}, "B");
    CharacterMover& c = CreateMover({0, 0, 2}, "C");
    Ref<SceneObject> bRef(&b.Object());
    // The first arrival knocks the others out: one deactivated, one destroyed.
    log.onEnter = [&](Collider& other) {
        if (&other.Object() == &a.Object()) {
            c.Object().SetActive(false);
            scene().Destroy(b.Object());
        }
    };
    Frames(3);
    EXPECT_EQ(Count("Zone trigger-enter A"), 1);
    EXPECT_EQ(Count("Zone trigger-enter C"), 0);
    EXPECT_FALSE(bRef);
}

}  // namespace
}  // namespace scramble::testing
