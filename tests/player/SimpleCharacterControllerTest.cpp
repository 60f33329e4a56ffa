/*
 * Drives a character controller through engine frames and checks the speeds, positions and
 * animator flags that come out. A typical test lays static boxes, creates a Contestant, sets
 * inputs such as direction, canMove or isJump, runs frames and reads the result. The expected
 * numbers rest on 60 frames a second, gravity of 25 and a jump speed of 8, so changing one of
 * these moves several thresholds here. The ceiling table calls UpdateMovement directly instead of
 * running frames, and the determinism test builds its own engine for each of two runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "player/ControllerTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class SimpleCharacterControllerTest : public ControllerTestContext {};

// The grace period of 0.1 s is 6 frames at 60 a second. Three frames after leaving is 0.05 s,
// inside it; nine is 0.15 s, past it. Both keep away from the boundary, so rounding of the frame
// time cannot flip a row.
struct GraceCase {
    const char* name;
    int framesAfterLeaving;
    bool jumps;
};

class LedgeGraceTest : public ControllerTestContext, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(LedgeGraceTest, AJumpStillWorksWithinATenthOfASecondAfterWalkingOffALedge) {
    const GraceCase& c = GetParam();
    CreateFloor(0, {20, 1, 20});  // ends at x = 10
    Contestant a = CreateContestant({7, 0, 0});
    a.driver->direction = {1, 0, 0};
    Frames(2);
    // Walk until the probe no longer finds ground under the capsule.
    for (int i = 0; i < 120 && Grounded(a); ++i) Frame();
    // The walking loop also gives up after 120 frames; this stops a case whose capsule never left
    // the floor, where no grace period would be measured.
    ASSERT_FALSE(Grounded(a));
    Frames(c.framesAfterLeaving);
    a.controller->isJump = true;
    Frame();
    // A jump leaves 8 - 25/60 = 7.58 after its own frame of gravity, hence the limit of 7. A
    // refused request leaves the character falling, with a negative speed.
    if (c.jumps)
        EXPECT_GT(a.controller->verticalSpeed, 7.0f) << c.name;
    else
        EXPECT_LT(a.controller->verticalSpeed, 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, LedgeGraceTest,
                         ::testing::Values(GraceCase{"WithinGrace", 3, true},
                                           GraceCase{"AfterGrace", 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The request is a flag that stays set through the fall. Each pass probes the ground before the
// frame runs, then requires that the jump happens in exactly those frames where the probe found
// ground.
TEST_F(SimpleCharacterControllerTest, AJumpPressedInMidAirHappensOnTheFirstGroundedFrame) {
    CreateFloor();
    Contestant a = CreateContestant({0, 2, 0});
    Frames(3);
    a.controller->isJump = true;
    bool jumped = false;
    for (int i = 0; i < 120 && !jumped; ++i) {
        // What the controller's probe will see in this frame: nothing moves the capsule in between.
        bool groundBelow = Grounded(a);
        float feet = a.Position().y;
        Frame();
        jumped = a.controller->verticalSpeed > 0;
        ASSERT_EQ(jumped, groundBelow)
            << "frame " << i << ": the request waits for the ground, then goes at once";
        if (jumped) {
            EXPECT_LT(feet, 0.07f) << "taken off from the floor, within the probe's tolerance";
        }
    }
    ASSERT_TRUE(jumped);
    // The jump's speed less one frame of gravity.
    EXPECT_NEAR(a.controller->verticalSpeed, 8 - 25.0f / 60, 1e-4f);
    EXPECT_FALSE(a.controller->isJump);
    EXPECT_EQ(a.animator->TriggerCount("Jump"), 1);
}

// The request must survive 30 frames in which the disabled driver never moves the controller, and
// then take effect in the first driven frame.
TEST_F(SimpleCharacterControllerTest, AJumpPressedBeforeTheStageBeginsHappensOnItsFirstGroundedFrame) {
    CreateFloor();
    Contestant a = CreateContestant({0, 0, 0});
    a.driver->SetEnabled(false);  // the stage has not begun: nobody drives the controller
    a.controller->isJump = true;
    Frames(30);
    EXPECT_NEAR(a.Position().y, 0.0f, 1e-4f);
    a.driver->SetEnabled(true);
    Frame();
    EXPECT_NEAR(a.controller->verticalSpeed, 8 - 25.0f / 60, 1e-4f);
    // One frame at about 7.6 units per second lifts the feet by roughly 0.126.
    EXPECT_GT(a.Position().y, 0.1f);
}

TEST_F(SimpleCharacterControllerTest, AFallNeverGetsFasterThanTwelveUnitsPerSecond) {
    CreateFloor(-200);
    Contestant a = CreateContestant({0, 0, 0});
    float slowest = 0;
    // Gravity of 25 reaches the limit of 12 after 0.48 s, about 29 frames, so most of these 180
    // run at the limit. Three seconds at 12 cover at most 36 units, far short of the floor at
    // -200, so no landing interferes.
    for (int i = 0; i < 180; ++i) {
        Frame();
        // Downward speed is negative, so the minimum is the fastest fall seen.
        slowest = std::min(slowest, a.controller->verticalSpeed);
    }
    EXPECT_EQ(slowest, -12.0f);
    EXPECT_FALSE(a.animator->GetBool("IsRunning"));  // falling straight down is not running
}

// The limit is strict: a normal must point down by more than 0.7 to count as a ceiling. A value of
// -0.7001 bounces, while -0.7 itself does not.
struct CeilingCase {
    const char* name;
    float normalUp;  // dot of the contact normal with up
    bool bounces;
};

class CeilingTest : public ControllerTestContext, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(CeilingTest, ARisingJumpThatTouchesACeilingComesDownAtAQuarterOfItsSpeed) {
    const CeilingCase& c = GetParam();
    Contestant a = CreateContestant({0, 50, 0});
    // With the driver off and no frame run, the single UpdateMovement call below is the only step
    // that changes the speed.
    a.driver->SetEnabled(false);
    a.controller->verticalSpeed = 8;
    // Completes the normal to unit length; for -0.7 the sideways part is about 0.714.
    float side = std::sqrt(1 - c.normalUp * c.normalUp);
    // Planted by hand, so that the normal is exact, and before the call that reads it. Height 52
    // is the head of a 2-tall capsule standing at 50.
    a.controller->moveContacts = {{{0, 52, 0}, {side, c.normalUp, 0}, nullptr}};
    a.controller->UpdateMovement({0, 0, 0}, kFrame);
    // The bounce comes before gravity: 8 * -0.25 - 25/60 = -2.42, or 7.58 without a bounce.
    // Gravity first would give -1.90.
    float expected = (c.bounces ? 8 * -0.25f : 8) - 25 * kFrame;
    EXPECT_FLOAT_EQ(a.controller->verticalSpeed, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, CeilingTest,
                         ::testing::Values(CeilingCase{"Overhead", -1, true},
                                           CeilingCase{"JustPast", -0.7001f, true},
                                           CeilingCase{"ExactlyTheLimit", -0.7f, false},
                                           CeilingCase{"Wall", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleCharacterControllerTest, AJumpUnderARealCeilingTurnsBackDownAtOnce) {
    CreateFloor();
    CreateStaticBox("Ceiling", {0, 2.6f, 0}, {6, 0.2f, 6});
    Contestant a = CreateContestant({0, 0, 0});
    Frames(2);
    a.controller->isJump = true;
    float highest = 0;
    // Thirty frames are half a second. An unhindered jump would still be about 0.87 up by then, so
    // being back near the floor shows that the ceiling reversed it.
    for (int i = 0; i < 30; ++i) {
        Frame();
        highest = std::max(highest, a.Position().y);
    }
    EXPECT_LT(highest, 0.55f);  // the head (2 tall) meets the ceiling's underside at 2.5
    EXPECT_LT(a.Position().y, 0.05f);
}

// Blocking movement holds the position only. Speed still builds up, to about -8.3 after 20 frames
// at gravity 25, and the running flag follows the input rather than any real displacement.
TEST_F(SimpleCharacterControllerTest, WithCanMoveFalseTheCharacterStaysButTurnsFallsInSpeedAndRuns) {
    CreateFloor();
    Contestant a = CreateContestant({0, 3, 0});
    a.mover->canMove = false;
    a.driver->direction = {1, 0, 0};
    Frames(20);
    EXPECT_EQ(a.Position(), Vec3(0, 3, 0));
    EXPECT_NEAR(a.transform().Forward().x, 1.0f, 1e-3f);
    EXPECT_LT(a.controller->verticalSpeed, -5.0f);
    EXPECT_TRUE(a.animator->GetBool("IsRunning"));
    a.driver->direction = {};
    Frame();
    EXPECT_FALSE(a.animator->GetBool("IsRunning"));
}

// The comparison is strict, so exactly 0.1 is not running. The negative z rows show that the size
// of the velocity counts, not its sign.
struct RunCase {
    const char* name;
    Vec3 velocity;  // world velocity at moveSpeed 1
    bool running;
};

class RunningTest : public ControllerTestContext, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunningTest, RunningNeedsAHorizontalSpeedAboveOneTenth) {
    const RunCase& c = GetParam();
    CreateFloor();
    Contestant a = CreateContestant({0, 0, 0});
    // At speed 1 the driver's direction is the velocity itself, so the rows can state it directly.
    a.controller->moveSpeed = 1;
    a.driver->direction = c.velocity;
    Frames(2);
    EXPECT_EQ(a.animator->GetBool("IsRunning"), c.running) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, RunningTest,
                         ::testing::Values(RunCase{"ExactlyOneTenthX", {0.1f, 0, 0}, false},
                                           RunCase{"ExactlyOneTenthBackZ", {0, 0, -0.1f}, false},
                                           RunCase{"JustAboveX", {0.11f, 0, 0}, true},
                                           RunCase{"JustAboveBackZ", {0, 0, -0.11f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleCharacterControllerTest, ABlastBesideAStandingContestantThrowsItClearAndFarThenItLands) {
    CreateFloor();
    Contestant a = CreateContestant({0, 0, 0});
    Frames(5);
    // A bomb's blast: strength 400, radius 6, lift 6, one unit from the contestant.
    a.controller->Object().GetComponent<Rigidbody>()->AddExplosionForce(400, {-1, 0, 0}, 6, 6,
                                                                        ForceMode::Impulse);
    float highest = 0;
    // Four seconds leave time for the flight, the landing and the push to die away before the
    // exact zero check below.
    for (int i = 0; i < 240; ++i) {
        Frame();
        highest = std::max(highest, a.Position().y);
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_GT(a.Position().x, 3.0f);
    EXPECT_NEAR(a.Position().y, 0.0f, 0.02f);
    // Landed and in control again: the push is spent and walking works as before.
    EXPECT_EQ(a.controller->Object().GetComponent<Rigidbody>()->Velocity(), Vec3::Zero());
    // The landing spot depends on the blast, so sideways drift is measured from here. Walking 2.5
    // units in 30 frames means 5 units per second.
    float x = a.Position().x;
    a.driver->direction = {0, 0, 1};
    Frames(30);
    EXPECT_NEAR(a.Position().z, 2.5f, 0.1f);
    EXPECT_NEAR(a.Position().x, x, 1e-3f);
}

TEST_F(SimpleCharacterControllerTest, OnASlopeSteeperThanTheFloorAngleTheCharacterSlidesDown) {
    CreateFloor();
    float rad = 60 * kDegToRad;
    // Places the slab so that its upper face starts at floor level: half its length lowers the end
    // by 5 * sin 60, and half its thickness raises the face by 0.25 * cos 60, which cancels the
    // centre's height to 0.
    CreateStaticBox("Slope", {1 + 5 * std::cos(rad), 5 * std::sin(rad) - 0.25f * std::cos(rad), 0},
                    {10, 0.5f, 6}, Quat::Euler(0, 0, 60));
    // Dropped onto the slope about 3 units up, and held against it by input.
    Contestant a = CreateContestant({2.9f, 3.5f, 0});
    a.driver->direction = {1, 0, 0};
    Simulate(3);
    EXPECT_LT(a.Position().y, 0.3f);
    EXPECT_LT(a.Position().x, 1.5f);
}

TEST_F(SimpleCharacterControllerTest, ALedgeOfThreeTenthsIsWalkedUp) {
    CreateFloor();
    // The box spans x from 2 to 22 with its top at 0.3. At 5 units per second, 1.5 s covers up to
    // 7.5 units, so passing x = 5 means the character is well onto the step.
    CreateStaticBox("Step", {12, 0.15f, 0}, {20, 0.3f, 6});
    Contestant a = CreateContestant({0, 0, 0});
    a.driver->direction = {1, 0, 0};
    Simulate(1.5f);
    EXPECT_GT(a.Position().x, 5.0f);
    EXPECT_NEAR(a.Position().y, 0.3f, 0.03f);
}

// Runs a complete simulation in an engine of its own and returns the bots' final positions.
// Blocks, directions and jumps all draw from that engine's one random generator, so adding,
// removing or reordering a draw changes everything after it.
std::vector<Vec3> RunField(uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    Scene& s = engine.GetScene();
    s.CreateObject("CamyTest");
    SceneObject& floor = s.CreateObject("Floor");
    floor.transform.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    for (int i = 0; i < 20; ++i) {
        SceneObject& b = s.CreateObject("Block");
        // The braces matter: they fix left-to-right evaluation, so x is drawn before z on every
        // compiler. Plain function arguments would leave that order open.
        b.transform.SetPosition(
            {engine.GetRandom().Range(-15.0f, 15.0f), 0.5f, engine.GetRandom().Range(-15.0f, 15.0f)});
        b.AddComponent<BoxCollider>();
    }
    std::vector<TestDriver*> drivers;
    for (int i = 0; i < 10; ++i) {
        SceneObject& o = s.CreateObject("Bot");
        o.transform.SetPosition({float(i) * 2 - 9, 0, -10});
        o.AddComponent<CapsuleCollider>().center = {0, 1, 0};
        o.AddComponent<Rigidbody>();
        o.AddComponent<CharacterMover>();
        o.AddComponent<GroundDetector>();
        auto& c = o.AddComponent<SimpleCharacterController>();
        c.isPlayer = false;
        auto& d = o.AddComponent<TestDriver>();
        d.controller = &c;
        drivers.push_back(&d);
    }
    for (int f = 0; f < 300; ++f) {
        for (TestDriver* d : drivers) {
            // A new heading every half second, with z positive so that the bots keep heading up
            // the field. The jump draw below is made in each frame for each bot, with about a 2 in
            // 100 chance.
            if (f % 30 == 0) d->direction = Vec3(engine.GetRandom().Range(-1.0f, 1.0f), 0, 1).Normalized();
            if (engine.GetRandom().Range(0, 100) < 2) d->controller->isJump = true;
        }
        engine.Frame(1.0f / 60);
    }
    std::vector<Vec3> out;
    // Positions are copied out while the engine still exists; the driver pointers die with it.
    for (TestDriver* d : drivers) out.push_back(d->GetTransform().Position());
    return out;
}

TEST(ContestantDeterminismTest, TheSameSeedAndInputsGiveBitIdenticalContestantPositions) {
    Log::SetEcho(false);
    std::vector<Vec3> first = RunField(3), second = RunField(3);
    // Compares raw bytes, so even a difference in the last bit of one float fails, which a
    // tolerance would hide.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    // And the run is not trivially still.
    EXPECT_GT(first[0].z, -5.0f);
}

}  // namespace
}  // namespace scramble::testing
