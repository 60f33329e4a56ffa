// The moving hazards (windmill, gate, drawbridge, sweeper) and the pickups (coins, daisy) with their reports.
#include <algorithm>
#include <cmath>

#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "obstacles/BridgeObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/GateObject.h"
#include "obstacles/JumpObject.h"
#include "obstacles/WindmillObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerObject.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

/// The signed difference a - b of two angles in degrees, in (-180, 180].
float AngleGap(float a, float b) {
    // fmod keeps the sign of its first argument, so d starts in (-360, 360) and one correction is
    // enough. 350 - 10 gives 340, then -20; exactly -180 becomes 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

struct WindmillRow {
    const char* name;
    // Degrees per second; a negative value turns the other way.
    float speed;
    Vec3 authored;  // the windmill's own rotation; the turn is about its z axis whatever it is
};

class WindmillObjectTest : public ObstacleCourse, public ::testing::WithParamInterface<WindmillRow> {};

TEST_P(WindmillObjectTest, TheRotorAddsItsSpeedToItsZAngleEveryFrameFromTheMomentItIsShown) {
    const WindmillRow row = GetParam();
    SceneObject& mill = Spawn("Obstacles/Windmill", {0, 8, 0});
    mill.transform.SetEulerAngles(row.authored);
    WindmillObject& rotor = *mill.GetComponentInChildren<WindmillObject>();
    // Set before any frame runs, so no turn at the template's own speed gets into the sum.
    rotor.speedRotation = row.speed;
    Transform& blade = *rotor.GetTransform().Find("Blade 1");
    Vec3 hub = rotor.GetTransform().Position();
    // Not started: the windmill does not wait for the stage.
    for (int second = 1; second <= 3; ++second) {
        // 60 frames of 1/60 s make one second, so the expected turn is a whole multiple of the
        // speed.
        Frames(60);
        Vec3 e = rotor.GetTransform().EulerAngles();
        EXPECT_NEAR(AngleGap(e.x, row.authored.x), 0, 0.05f);
        EXPECT_NEAR(AngleGap(e.y, row.authored.y), 0, 0.05f);
        // The comparison is by gap because the angle read back may be wrapped: at 150 degrees per
        // second the third check expects 450, which equals 90.
        EXPECT_NEAR(AngleGap(e.z, row.authored.z + row.speed * float(second)), 0, 0.05f)
            << "after " << second << " s";
    }
    // The blades turn with it, about the hub.
    Quat expected = Quat::Euler(row.authored + Vec3(0, 0, row.speed * 3));
    // The blade sits 2.6 above the hub in the rotor's own frame. Turning that offset by the
    // expected rotation shows that the blade is carried along and that the hub itself has not
    // moved.
    EXPECT_LT(Distance(blade.Position(), hub + expected * Vec3(0, 2.6f, 0)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rows, WindmillObjectTest,
                         ::testing::Values(WindmillRow{"Speed40Upright", 40, {0, 0, 0}},
                                           WindmillRow{"SpeedMinus75TiltedOnEveryAxis", -75, {20, 90, 10}},
                                           WindmillRow{"Speed150TurnedAround", 150, {0, 180, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleCourse, TheDrawbridgeChangesEveryFourToSixSecondsAndTurnsInHalfASecond) {
    BridgeObject& bridge = *Spawn("Obstacles/Drawbridge").GetComponent<BridgeObject>();
    Transform& half = bridge.bridges[0]->transform;
    auto pitch = [&] {
        // Folds the reading into a signed angle, so a half turned to -20 reads as -20 and not 340.
        float x = half.LocalEulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    double shown = Now();
    std::vector<double> changes;
    bool was = bridge.isOpen;
    float midway = 0;
    // 40 seconds hold at least six changes even when each wait is the longest: 5, 11, 17, 23, 29
    // and 35 s.
    while (Now() - shown < 40) {
        Frame();
        // The state is polled after each frame, so a change is timed to the end of the frame that
        // made it.
        if (bridge.isOpen == was) continue;
        was = bridge.isOpen;
        changes.push_back(Now() - shown);
        // Only the first change is sampled halfway through its turn. The extra quarter second
        // cannot hide another change, since the next one is at least four seconds off.
        if (changes.size() == 1) {
            Simulate(0.25f);
            midway = pitch();
        }
    }
    ASSERT_GE(changes.size(), 6u);
    // The first wait is a fixed five seconds, unlike the later ones, so it stays out of the gap
    // checks below.
    EXPECT_NEAR(changes[0], 5.0, 1.5 * kFrame);
    EXPECT_LT(midway, -1.0f) << "on its way a quarter second after the change";
    EXPECT_GT(midway, -BridgeObject::kOpenAngle + 1.0f) << "but not there yet";
    // Both start outside the 4 to 6 range on the far side, so the first gap replaces them both.
    double shortest = 10, longest = 0;
    for (size_t i = 1; i < changes.size(); ++i) {
        double gap = changes[i] - changes[i - 1];
        // Both ends of a gap fall on frame boundaries, hence the slack of one and a half frames,
        // 0.025 s.
        EXPECT_GE(gap, 4.0 - 1.5 * kFrame);
        EXPECT_LE(gap, 6.0 + 1.5 * kFrame);
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    // With a fixed wait the gaps would differ by about a frame, 0.017 s, far below this bound. The
    // fixture's fixed seed makes the draws repeat from run to run.
    EXPECT_GT(longest - shortest, 0.1) << "each wait is drawn anew";
}

struct GateRow {
    const char* name;
    float startHeight;
    // Either 1 or -1, to match what copysign returns.
    float firstStep;  // sign of the first move
};

class GateObjectTest : public ObstacleCourse, public ::testing::WithParamInterface<GateRow> {};

TEST_P(GateObjectTest, TheGateTurnsAtItsLimits) {
    GateObject& gate = *Spawn("Obstacles/Gate").GetComponent<GateObject>();
    // The random height and colour are looked at after this first frame; the height is then
    // overridden for the row.
    Frame();
    Transform& door = gate.gateTransform->transform;
    EXPECT_LE(std::abs(door.LocalPosition().y), GateObject::kLimit + 0.1f) << "starts at a random height";
    auto* slab = gate.gateTransform->GetComponentInChildren<MeshRenderer>();
    // Compares material pointers: the slab must use one of the listed materials itself, not an
    // equal copy.
    EXPECT_NE(std::find(gate.randomColors.begin(), gate.randomColors.end(), slab->sharedMaterial),
              gate.randomColors.end());

    door.SetLocalPosition({0, GetParam().startHeight, 0});
    // Each row begins with the gate heading up, so the row at 13 goes down only because the limit
    // turns it within the next frame.
    gate.addition = gate.speed;
    Frame();
    EXPECT_EQ(std::copysign(1.0f, door.LocalPosition().y - GetParam().startHeight), GetParam().firstStep);
    float highest = door.LocalPosition().y, lowest = highest;
    // 840 frames are 14 seconds, in which the door has to reach both limits whatever height it
    // started from.
    for (int i = 0; i < 60 * 14; ++i) {
        Frame();
        highest = std::max(highest, door.LocalPosition().y);
        lowest = std::min(lowest, door.LocalPosition().y);
        EXPECT_EQ(door.LocalPosition().x, 0.0f);
    }
    // The door moves in steps of speed times frame time, so its extremes may miss the limit by
    // about one step.
    EXPECT_NEAR(highest, GateObject::kLimit, gate.speed * kFrame * 1.5f);
    EXPECT_NEAR(lowest, -GateObject::kLimit, gate.speed * kFrame * 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Starts, GateObjectTest,
                         ::testing::Values(GateRow{"JustBelowTheTopGoesUp", 12.9f, 1},
                                           GateRow{"AtTheBottomGoesUp", -13.0f, 1},
                                           GateRow{"AtTheTopGoesDown", 13.0f, -1},
                                           GateRow{"MidwayGoesUp", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleCourse, TheDrawbridgeHalvesTurnInOppositeDirections) {
    BridgeObject& bridge = *Spawn("Obstacles/Drawbridge").GetComponent<BridgeObject>();
    Transform& a = bridge.bridges[0]->transform;
    Transform& b = bridge.bridges[1]->transform;
    // 4.9 s stops just short of the change at 5 s. The 0.7 s that follow reach 5.6 s, past the end
    // of the half-second turn at 5.5 s.
    Simulate(4.9f);
    EXPECT_FALSE(bridge.isOpen);
    Simulate(0.7f);
    ASSERT_TRUE(bridge.isOpen) << "opens 5 seconds after it is shown, started or not";
    auto pitch = [](Transform& t) {
        float x = t.LocalEulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    EXPECT_NEAR(pitch(a), -BridgeObject::kOpenAngle, 0.1f);
    EXPECT_NEAR(pitch(b), BridgeObject::kOpenAngle, 0.1f);
    // About 0.6 s of the new wait has passed by now, so even the shortest wait of 4 s leaves some
    // 3.4 s, above the bound of 3.3.
    EXPECT_GE(bridge.timer, 4.0f - 0.7f);
    EXPECT_TRUE(RunUntil([&] { return !bridge.isOpen; }, 6.1f));
    // Longer than the half-second turn, so both halves have come to rest level.
    Simulate(0.6f);
    EXPECT_NEAR(pitch(a), 0, 0.1f);
    EXPECT_NEAR(pitch(b), 0, 0.1f);
}

struct SweeperRow {
    const char* name;
    // Added to the speed once per frame, so 0.05 adds 6 over the 120 frames of the test.
    float increase;
    bool isIncrease;
    // The expected outcome: it takes both the flag and an increase above zero.
    bool speedsUp;
};

class JumpObjectTest : public ObstacleCourse, public ::testing::WithParamInterface<SweeperRow> {};

TEST_P(JumpObjectTest, TheSweeperIsStillBeforeTheStartAndSpeedsUpOnlyWhenAsked) {
    const SweeperRow row = GetParam();
    JumpObject& sweeper = *Spawn("Obstacles/Sweeper").GetComponentInChildren<JumpObject>();
    sweeper.increaseSpeed = row.increase;
    sweeper.isIncrease = row.isIncrease;
    float speed = sweeper.speedRotate;
    // Knocked askew before the start: it stays as it is until it turns, and then turns level.
    sweeper.GetTransform().SetEulerAngles({4, 0, 3});
    Simulate(2.0f);
    EXPECT_NEAR(sweeper.GetTransform().EulerAngles().y, 0, 1e-3f) << "still before the start";
    EXPECT_NEAR(sweeper.GetTransform().EulerAngles().x, 4, 1e-3f);
    SetStarted(true);
    // The sweep is summed from frame to frame because the angle wraps at 360. Starting from 0 is
    // right because the sweeper was just checked to be still there.
    float turned = 0, last = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        float y = sweeper.GetTransform().EulerAngles().y;
        // Adding 360 first keeps the step positive across the wrap: from 359 to 1 gives 2, not
        // -358.
        float step = std::fmod(y - last + 360, 360.0f);
        turned += step;
        last = y;
        // Taken as a gap because a level sweeper may also read just under 360.
        EXPECT_NEAR(AngleGap(sweeper.GetTransform().EulerAngles().x, 0), 0, 1e-2f);
        EXPECT_NEAR(AngleGap(sweeper.GetTransform().EulerAngles().z, 0), 0, 1e-2f);
    }
    if (row.speedsUp) {
        EXPECT_NEAR(sweeper.speedRotate, speed + 120 * row.increase, 1e-3f)
            << "once per frame, not per second";
        // Twice the starting speed is what a steady sweeper covers in these two seconds.
        EXPECT_GT(turned, speed * 2);
    } else {
        EXPECT_EQ(sweeper.speedRotate, speed);
        EXPECT_NEAR(turned, speed * 2, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, JumpObjectTest,
                         ::testing::Values(SweeperRow{"IncreaseAsked", 0.05f, true, true},
                                           SweeperRow{"IncreaseNotAsked", 0.05f, false, false},
                                           SweeperRow{"ZeroIncrease", 0, true, false},
                                           SweeperRow{"NegativeIncrease", -0.05f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CoinRandomTest : public ObstacleCourse {
protected:
    // The base set-up has to come first: it creates the engine that Spawn uses and finds the rank
    // manager.
    void SetUp() override {
        ObstacleCourse::SetUp();
        coins = Spawn("Obstacles/CoinRing").GetComponent<CoinRandom>();
        // Cleared so that the tests can compare absolute counts.
        rank->qualifiedPlayers = 0;
        player = &AddPlayer({0, 20, 0});
        bot = &AddBot({0, 20, 3});
        Frame();
    }
    /// The contestant enters the coin's volume, then leaves.
    void Take(Component& who, int coin) {
        Teleport(who, coins->coinObjects[size_t(coin)]->GetTransform().Position() + Vec3(0, 0.3f, 0));
        // Two frames let the physics step see the contestant inside the volume. The two after the
        // second teleport let it see the exit, so the next call counts as a new entry.
        Frames(2);
        Teleport(who, {0, 20, 0});
        Frames(2);
    }
    CoinRandom* coins = nullptr;
    PlayerObject* player = nullptr;
    EnemyObject* bot = nullptr;
};

TEST_F(CoinRandomTest, ThePlayersThirdCoinReportsAGoalAndTheFirstAlreadyQualifies) {
    Take(*player, 0);
    EXPECT_FALSE(coins->coinObjects[0]->Object().ActiveSelf()) << "a coin is taken once";
    EXPECT_TRUE(rank->isPlayerQualified);
    // Qualifying the player and counting a goal are separate: the first coin sets the flag and
    // leaves the count alone.
    EXPECT_EQ(rank->qualifiedPlayers, 0);
    Take(*player, 1);
    Take(*player, 0);  // gone: nothing happens
    EXPECT_EQ(coins->playerCoins, 2);
    Take(*player, 2);
    EXPECT_EQ(coins->playerCoins, 3);
    EXPECT_EQ(rank->qualifiedPlayers, 1);
    Take(*player, 3);
    EXPECT_EQ(rank->qualifiedPlayers, 2) << "every coin after the third reports again";
}

TEST_F(CoinRandomTest, TheLastCoinReportsTooAndTwiceWhenItIsThePlayersThird) {
    int count = int(coins->coinObjects.size());
    // The bot leaves exactly three coins. In a ring of ten it takes 0 to 6 and the player takes 7,
    // 8 and 9.
    for (int i = 0; i < count - 3; ++i) Take(*bot, i);
    Take(*player, count - 3);
    Take(*player, count - 2);
    // The player holds two coins and one is left, so neither reason to report has been met.
    EXPECT_EQ(rank->qualifiedPlayers, 0);
    Take(*player, count - 1);
    EXPECT_EQ(coins->coinsGotten, count);
    EXPECT_EQ(rank->qualifiedPlayers, 2) << "the last coin and the third coin";
}

TEST_F(CoinRandomTest, BotsTakingEveryCoinReportOneGoalAndLeaveThePlayerOut) {
    for (size_t i = 0; i < coins->coinObjects.size(); ++i) Take(*bot, int(i));
    // Bot coins count towards the total but not towards the player's three, so the only report
    // comes from the last coin.
    EXPECT_EQ(rank->qualifiedPlayers, 1);
    EXPECT_FALSE(rank->isPlayerQualified);
}

TEST_F(ObstacleCourse, TheDaisyWandersItsMeadowAndReportsEveryTouch) {
    SceneObject& meadow = Spawn("TestCourses/Meadow");
    DaisyObject& daisy = *meadow.GetComponentInChildren<DaisyObject>();
    rank->qualifiedPlayers = 0;
    Frame();
    // The wait is drawn between 1 and 3 seconds, and the frame just run may already have used up
    // 1/60 s of it.
    EXPECT_GE(daisy.moveTimer, 1.0f - kFrame);
    EXPECT_LE(daisy.moveTimer, 3.0f);
    Vec3 area = daisy.moveTransform->transform.Position();
    Vec3 start = daisy.GetTransform().Position();
    // Six seconds, twice the longest wait, so the destination is checked across more than one
    // draw.
    for (int i = 0; i < 6 * 60; ++i) {
        Frame();
        Vec3 to = daisy.navMeshAgent->Destination();
        // Destinations stay within 5 units of the centre on each axis, a square and not a circle.
        // The assertion ends the test at the first bad one instead of repeating the failure every
        // frame.
        ASSERT_LE(std::abs(to.x - area.x), 5.0f + 1e-3f);
        ASSERT_LE(std::abs(to.z - area.z), 5.0f + 1e-3f);
    }
    EXPECT_GT(Distance(daisy.GetTransform().Position(), start), 0.5f) << "it walks, before any start";

    PlayerObject& player = AddPlayer({30, 0.02f, 0});
    EnemyObject& bot = AddBot({-30, 0.02f, 0});
    for (int touch = 0; touch < 2; ++touch) {
        // The position is read again for each touch because the daisy keeps walking.
        Teleport(player, daisy.GetTransform().Position());
        Frames(2);
        Teleport(player, {30, 0.02f, 0});
        Frames(2);
    }
    EXPECT_EQ(rank->qualifiedPlayers, 2) << "touch, step back, touch again";
    EXPECT_TRUE(rank->isPlayerQualified);
    Teleport(bot, daisy.GetTransform().Position());
    Frames(2);
    // A bot's touch counts as well, and on top of the player's two.
    EXPECT_EQ(rank->qualifiedPlayers, 3);
    EXPECT_TRUE(daisy.Object().ActiveSelf()) << "the daisy never stops or hides";
}

}  // namespace
}  // namespace scramble::testing
