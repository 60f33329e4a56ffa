// The force obstacles: bombs and their summoner, hammers, cannons, pillows, bumpers, sticky floors.
#include <algorithm>
#include <cmath>

#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "obstacles/BombObject.h"
#include "obstacles/BombSummoner.h"
#include "obstacles/BounceObject.h"
#include "obstacles/CannonObject.h"
#include "obstacles/HammerObject.h"
#include "obstacles/HammerSummoner.h"
#include "obstacles/JumpPushObject.h"
#include "obstacles/PillowObject.h"
#include "obstacles/SlowObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Leaves y out, so a ball's fall under gravity or a difference in height does not count as
// sideways motion.
float Horizontal(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// The bomb's own state times the test: hasExploded goes up when the bomb is armed, and the object
// goes inactive when it detonates. The time between the two must be the fuse, although two bots
// touch the bomb together.
TEST_F(ObstacleCourse, TwoTouchesArmABombOnceAndTheBlastReachesFiveUnitsButNotSeven) {
    REQUIRE_STATIC_CONTACTS();
    Floor();
    BombObject& bomb = *Spawn("Obstacles/Bomb", {0, 0.5f, 0}).GetComponent<BombObject>();
    Frames(10);
    PlayerObject& player = AddPlayer({5, 0.02f, 0});

    // On the opposite side from the player, so the thrown player cannot run into this bot and move
    // it.
    EnemyObject& far = AddBot({-7, 0.02f, 0});
    // Two bots reach the bomb in the same moment.
    EnemyObject& a = AddBot({0, 0.02f, 0.9f});
    EnemyObject& b = AddBot({0, 0.02f, -0.9f});
    // The flag marks the arming, not the blast, which is why the clock is read here and the
    // detonation is awaited separately below.
    ASSERT_TRUE(RunUntil([&] { return bomb.hasExploded; }, 1));
    double armed = Now();
    // Both bots that touched the bomb are taken far beyond its reach, leaving the player and the
    // bot at 7 units as the bodies to measure.
    Teleport(a, {-20, 0.02f, 5});
    Teleport(b, {-20, 0.02f, -5});
    ASSERT_TRUE(RunUntil([&] { return !bomb.Object().ActiveSelf(); }, 2));
    EXPECT_NEAR(Now() - armed, BombObject::kFuseSeconds, 1.5 * kFrame);
    // Read after the detonation, so the comparison covers only what the blast does to this bot in
    // the following 0.3 seconds.
    Vec3 farBefore = far.GetTransform().Position();
    Simulate(0.3f);
    EXPECT_GT(player.GetTransform().Position().x, 6.0f) << "thrown away from the bomb";
    EXPECT_GT(player.GetTransform().Position().y, 0.5f) << "and up";
    EXPECT_LT(Distance(far.GetTransform().Position(), farBefore), 0.05f) << "7 units away is out of reach";
    // One detonation: one effect, gone 5 seconds later.
    std::vector<SceneObject*> effects;
    // Effects are looked for among the root objects by name; a bomb armed once per touch would
    // leave two of them here.
    for (Transform* root : scene().RootTransforms())
        if (root->Object().name == "Explosion") effects.push_back(&root->Object());
    EXPECT_EQ(effects.size(), 1u);
    // With the 0.3 seconds already run this is 5.3 seconds after the blast, a little past the
    // effect's life.
    Simulate(5.0f);
    EXPECT_EQ(scene().Find("Explosion"), nullptr);
}

// The name serves twice, as the prefab under Obstacles/ and as the case's name in the test output.
struct SummonerRow {
    const char* name;
    float height;
};

class SummonerTest : public ObstacleCourse, public ::testing::WithParamInterface<SummonerRow> {};

// Each new child of the summoner counts as one drop. Its position is matched against where the
// bots stood before that frame, which tells whom it was meant for; a drop over the player matches
// no bot and stops the test.
TEST_P(SummonerTest, DropsOnlyAfterTheStartAboveBotsAndNeverThePlayer) {
    const SummonerRow row = GetParam();
    Floor({0, 0, 0}, {80, 1, 80});
    SceneObject& summoner = Spawn(std::string("Obstacles/") + row.name, {0, 20, 0});
    AddPlayer({0, 0.02f, 0});
    std::vector<EnemyObject*> bots;
    // The bots stand at x = -30, -10 and 10, so with 20 units between them a drop within 0.1 of
    // one cannot be mistaken for another's.
    for (int i = 0; i < 3; ++i) bots.push_back(&AddBot({-30.0f + 20 * i, 0.02f, 25}));
    // One bot has left the stage already; it can still draw the drop to where it was.
    bots[2]->Object().SetActive(false);
    Simulate(5.0f);
    EXPECT_EQ(summoner.transform.ChildCount(), 0u) << "idle before the start";

    SetStarted(true);
    double start = Now();
    std::vector<double> dropTimes;
    std::vector<int> targets(3, 0);
    size_t seen = 0;
    std::vector<Vec3> before(3);
    // With the slowest gaps of 4.5 seconds the drops come at 1, 5.5, 10, 14.5, 19, 23.5 and 28
    // seconds, seven within the 30, so asking for six below leaves some slack.
    while (Now() - start < 30) {
        for (int i = 0; i < 3; ++i) before[size_t(i)] = bots[size_t(i)]->GetTransform().Position();
        Frame();
        if (summoner.transform.ChildCount() == seen) continue;
        seen = summoner.transform.ChildCount();
        dropTimes.push_back(Now() - start);
        // The newest drop is the last child, read in the same frame it appeared, before it has
        // fallen far enough to miss the 0.1 tolerance.
        Vec3 at = summoner.transform.GetChild(seen - 1)->Position();
        int hit = -1;
        for (int i = 0; i < 3; ++i) {
            // Placed in Update, before this frame's physics moved anyone.
            Vec3 above = before[size_t(i)] + Vec3(0, row.height, 0);
            if (Distance(at, above) < 0.1f) hit = i;
        }
        ASSERT_GE(hit, 0) << "drop " << seen << " at " << at.x << ", " << at.y << ", " << at.z
                          << " is above no bot";
        ++targets[size_t(hit)];
    }
    ASSERT_GE(dropTimes.size(), 6u);
    EXPECT_NEAR(dropTimes[0], 1.0, 1.5 * kFrame) << "the first drop 1 second after the start";
    // Drops are only seen at the end of a frame, so each limit of the 2.5 to 4.5 second gap is
    // widened by one frame.
    for (size_t i = 1; i < dropTimes.size(); ++i) {
        EXPECT_GE(dropTimes[i] - dropTimes[i - 1], 2.5 - kFrame);
        EXPECT_LE(dropTimes[i] - dropTimes[i - 1], 4.5 + kFrame);
    }
    // An inactive bot keeps its last position, so a drop meant for it still matches the place
    // noted for it.
    EXPECT_GT(targets[2], 0) << "the bot that left the stage is drawn too";
}

INSTANTIATE_TEST_SUITE_P(Summoners, SummonerTest,
                         ::testing::Values(SummonerRow{"BombSummoner", BombSummoner::kDropHeight},
                                           SummonerRow{"HammerSummoner", HammerSummoner::kDropHeight}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the same schedule for a cannon that pushes its ball and one that only lets it go. The balls
// become siblings of the cannon, so shots are found by watching the parent's child count, and
// velocity and position are taken in the frame of the shot.
TEST_F(ObstacleCourse, ACannonFiresFromOneSecondThenEveryTenToSixteenWholeSeconds) {
    Floor({0, 0, 0}, {200, 1, 200});
    struct Shot {
        double time;
        Vec3 velocity, position;
    };
    for (bool isShoot : {false, true}) {
        SCOPED_TRACE(isShoot ? "shooting" : "releasing");
        // A parent of its own keeps the first cannon, which goes on firing, out of the second
        // one's count.
        SceneObject& parent = scene().CreateObject(isShoot ? "Course A" : "Course B");
        SceneObject& cannon = Spawn("Obstacles/Cannon", {isShoot ? 40.0f : -40.0f, 2, 0}, &parent.transform);
        cannon.GetComponent<CannonObject>()->isShoot = isShoot;
        double shown = Now();
        std::vector<Shot> shots;
        // The count already includes the cannon itself, so the first change is the first ball.
        size_t seen = parent.transform.ChildCount();
        // At the longest gap of 16 seconds shots fall at 1, 17 and 33 seconds, so 45 seconds are
        // enough for the three asked for below.
        while (Now() - shown < 45) {
            Frame();
            if (parent.transform.ChildCount() == seen) continue;
            seen = parent.transform.ChildCount();
            Transform* ball = parent.transform.GetChild(seen - 1);
            shots.push_back(
                {Now() - shown, ball->Object().GetComponent<Rigidbody>()->Velocity(), ball->Position()});
        }
        ASSERT_GE(shots.size(), 3u);
        EXPECT_NEAR(shots[0].time, 1.0, 1.5 * kFrame) << "fires during the count-down too";
        for (size_t i = 1; i < shots.size(); ++i) {
            double gap = shots[i].time - shots[i - 1].time;
            // Both ends of a gap are seen to the nearest frame, hence two frames of tolerance
            // around a whole number of seconds.
            EXPECT_NEAR(gap, std::round(gap), 2 * kFrame);
            EXPECT_GE(std::round(gap), 10);
            EXPECT_LE(std::round(gap), 16);
        }
        // The spawn point lies against the cannon's facing. The ball has already moved for a frame
        // when it is read, so the check below allows 0.2 units and ignores height.
        Vec3 muzzle = cannon.transform.Position() - cannon.transform.Forward() * CannonObject::kSpawnBehind;
        EXPECT_LT(Horizontal(shots[0].position - muzzle), 0.2f) << "4 units behind the cannon's origin";
        if (isShoot)
            EXPECT_GT(shots[0].velocity.z, 1.0f) << "pushed out along the facing";
        else
            EXPECT_LT(Horizontal(shots[0].velocity), 0.01f) << "released without a push";
    }
}

// One bot waits with its agent off and another is already under way. The first knock must switch
// on and send only the waiting one; the second knock must still move the pillow but leave the
// agents alone.
TEST_F(ObstacleCourse, TheFirstKnockOnAPillowReleasesTheWaitingBotsOnceAndEveryKnockPushes) {
    REQUIRE_STATIC_CONTACTS();
    Floor();
    SceneObject& area = scene().CreateObject("Next Area");
    area.transform.SetPosition({0, 0, 20});
    // The scale is the area's full size, so a destination inside it has x from -4 to 4 and z from
    // 18 to 22, the limits checked below.
    area.transform.SetLocalScale({8, 1, 4});
    PillowObject& pillow = *Spawn("Obstacles/Pillow", {0, 0.6f, 0}).GetComponent<PillowObject>();
    pillow.isTrigger = true;
    pillow.nextAgentTransform = &area;
    Rigidbody& pillowBody = *pillow.Object().GetComponent<Rigidbody>();
    EnemyObject& waiting = AddBot({-10, 0.02f, -10});
    EnemyObject& walking = AddBot({10, 0.02f, -10});
    walking.navMeshAgent->SetEnabled(true);
    walking.navMeshAgent->SetDestination({10, 0, -12});
    // Read back from the agent instead of repeating the literal, so the later comparison holds
    // even if the agent stored a slightly different point.
    Vec3 walkingTo = walking.navMeshAgent->Destination();
    Frames(5);

    PlayerObject& player = AddPlayer({0, 0.02f, -2});
    LegsOf(player).direction = {0, 0, 1};
    ASSERT_TRUE(RunUntil([&] { return pillow.isEnabled; }, 2));
    // The marker goes off with the first knock; while a pillow is untouched it stays on, as the
    // next test checks.
    EXPECT_FALSE(pillow.Object().GetComponent<NavSourceMarker>()->IsEnabled());
    EXPECT_TRUE(waiting.navMeshAgent->IsEnabled());
    Vec3 to = waiting.navMeshAgent->Destination();
    EXPECT_LE(std::abs(to.x), 4.0f + 1e-4f);
    EXPECT_LE(std::abs(to.z - 20), 2.0f + 1e-4f);
    EXPECT_EQ(walking.navMeshAgent->Destination(), walkingTo) << "a bot on its way keeps its way";
    Frames(2);
    EXPECT_GT(pillowBody.Velocity().Length(), 0.05f) << "knocked loose";

    // A second knock pushes again but sends nobody.
    waiting.navMeshAgent->SetEnabled(false);
    LegsOf(player).direction = {};
    // The pillow has moved since the first knock, so the player is placed 2 units before it
    // wherever it now is. Subtracting its height less 0.02 leaves y at 0.02, just above the floor.
    Teleport(player,
             pillow.GetTransform().Position() - Vec3(0, pillow.GetTransform().Position().y - 0.02f, 2));
    // Any speed left from the first knock would satisfy the wait below at once; from zero, only a
    // new push can.
    pillowBody.SetVelocity({});
    // With the player standing off, the old contact can end before the walk makes a new one.
    Frames(2);
    LegsOf(player).direction = {0, 0, 1};
    ASSERT_TRUE(RunUntil([&] { return pillowBody.Velocity().Length() > 0.05f; }, 2));
    EXPECT_FALSE(waiting.navMeshAgent->IsEnabled());
}

// The same approach as above with isTrigger left alone: the flag, the marker and the waiting bot's
// agent must all stay as they were.
TEST_F(ObstacleCourse, APillowThatIsNoTriggerIgnoresEveryContact) {
    Floor();
    PillowObject& pillow = *Spawn("Obstacles/Pillow", {0, 0.6f, 0}).GetComponent<PillowObject>();
    EnemyObject& waiting = AddBot({-10, 0.02f, -10});
    PlayerObject& player = AddPlayer({0, 0.02f, -2});
    LegsOf(player).direction = {0, 0, 1};
    Simulate(1.0f);
    EXPECT_FALSE(pillow.isEnabled);
    EXPECT_TRUE(pillow.Object().GetComponent<NavSourceMarker>()->IsEnabled());
    EXPECT_FALSE(waiting.navMeshAgent->IsEnabled());
}

/// An untagged dynamic box of about a contestant's size, resting with its base at `base`.
SceneObject& Crate(Scene& scene, Vec3 base) {
    SceneObject& crate = scene.CreateObject("Crate");
    // The object's position is the centre of its box, half the height of 1 above the base.
    crate.transform.SetPosition(base + Vec3(0, 0.5f, 0));
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    return crate;
}

/// The hammer's throw as the rule gives it: strength 50 at hammer + up, fading to nothing 5 units away,
/// directed from a centre lowered by 6, for a body of mass 1 at rest.
Vec3 HammerThrow(const Vec3& hammer, const Vec3& massCentre) {
    // For a mass centre 1 unit beside this centre the falloff is 1 - 1/5 = 0.8 and the speed 40.
    // Seen from 6 units lower the direction is (1, 6, 0) normalized, so about 39.5 goes up and 6.6
    // sideways. It holds only within kRadius; beyond that the falloff turns negative.
    Vec3 centre = hammer + Vec3::Up();
    float falloff = 1 - Distance(massCentre, centre) / HammerObject::kRadius;
    Vec3 from = centre - Vec3::Up() * HammerObject::kUpwardLift;
    return (massCentre - from).Normalized() * (HammerObject::kStrength * falloff);
}

// Three hammers far apart are watched in one run: one falls on a standing bot, one is walked into,
// and one has a crate land on it. Only the two bots may be thrown.
TEST_F(ObstacleCourse, AHammerThrowsTheContestantItHitsAndNothingElseAndStaysAsItIs) {
    Floor({0, 0, 0}, {60, 1, 60});
    EnemyObject& struck = AddBot({0, 0.02f, 0});
    EnemyObject& walker = AddBot({-10, 0.02f, -3});
    // One dropped as the summoner drops it (a little off the bot's centre, as on a running bot), one
    // lying in the walker's way, one lying under an untagged crate that is about to land on it.
    SceneObject& dropped = Spawn("Obstacles/Hammer", {0.9f, HammerSummoner::kDropHeight, 0});
    SceneObject& lying = Spawn("Obstacles/Hammer", {-10, 0.6f, 0});
    SceneObject& underCrate = Spawn("Obstacles/Hammer", {10, 0.6f, 0});
    // The lying hammers settle first, because the crate is placed relative to where its hammer
    // really came to rest.
    Frames(20);
    Vec3 head = underCrate.transform.Position();
    SceneObject& crate = Crate(scene(), head + Vec3(0.8f, 0.75f, 0));
    float crateStart = crate.transform.Position().y;

    // The frame of the hit: the bot, at rest until then, has exactly the hammer's throw.
    ASSERT_TRUE(RunUntil([&] { return struck.rigidbody->Velocity().Length() > 1; }, 2));
    // A bot's position is at its feet, so its mass centre is taken 1 unit higher.
    Vec3 expected =
        HammerThrow(dropped.transform.Position(), struck.GetTransform().Position() + Vec3(0, 1, 0));
    EXPECT_LT(Distance(struck.rigidbody->Velocity(), expected), 0.05f)
        << "got " << struck.rigidbody->Velocity().x << ", " << struck.rigidbody->Velocity().y << ", "
        << struck.rigidbody->Velocity().z;
    // Checks the computed value, not the bot: it proves that the comparison above was made with a
    // real throw and not with one near zero.
    EXPECT_GT(expected.y, 20.0f) << "mostly up";

    // Walking into a hammer that lies about throws the walker up and back.
    LegsOf(walker).direction = {0, 0, 1};
    float highest = 0, crateHighest = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        // Once thrown, the walker must stop steering, or it would head back to the hammer and
        // spoil the check that it ended up away from it.
        if (walker.rigidbody->Velocity().y > 1) LegsOf(walker).direction = {};
        highest = std::max(highest, walker.GetTransform().Position().y);
        crateHighest = std::max(crateHighest, crate.transform.Position().y);
    }
    EXPECT_GT(highest, 2.0f) << "thrown up";
    EXPECT_LT(walker.GetTransform().Position().z, -1.0f) << "and away from the hammer";
    EXPECT_LT(crateHighest, crateStart + 0.05f) << "an untagged body lands on a hammer, unthrown";
    for (SceneObject* hammer : {&dropped, &lying, &underCrate}) {
        EXPECT_TRUE(hammer->ActiveSelf()) << "a hammer is not removed";
        EXPECT_TRUE(hammer->GetComponent<HammerObject>()->IsEnabled());
    }
}

// The player and an untagged crate each get a pad, 10 units apart so neither disturbs the other,
// and one loop records the highest point of both.
TEST_F(ObstacleCourse, APushPadThrowsAContestantUpAndAlongItsFacingButNotAnUntaggedBody) {
    REQUIRE_STATIC_CONTACTS();
    Floor({0, 0, 0}, {60, 1, 60});
    // Both pads face +x.
    Spawn("Obstacles/PushPad", {0, 0, 0}).transform.SetEulerAngles({0, 90, 0});
    Spawn("Obstacles/PushPad", {0, 0, 10}).transform.SetEulerAngles({0, 90, 0});
    SceneObject& crate = Crate(scene(), {0, 0.6f, 10});
    PlayerObject& player = AddPlayer({0, 0.25f, 0});
    float highest = 0, crateHighest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        highest = std::max(highest, player.GetTransform().Position().y);
        crateHighest = std::max(crateHighest, crate.transform.Position().y);
    }
    Vec3 at = player.GetTransform().Position();
    EXPECT_GT(highest, 1.0f) << "up";
    EXPECT_GT(at.x, 1.5f) << "along the pad's facing";
    EXPECT_LT(std::abs(at.z), 0.5f) << "and nowhere else";
    // The crate starts with its base at 0.6 and so its centre at 1.1; it may only come down from
    // there.
    EXPECT_LT(crateHighest, 1.1f + 0.05f) << "an untagged body only lands on the pad";
    EXPECT_LT(std::abs(crate.transform.Position().x), 0.1f);
}

// Tries both ends of the range by rigging the draw, and reads the strength the bumper noted for
// its last kick.
TEST_F(ObstacleCourse, ABumperKicksWithAWholeStrengthFrom500To899) {
    REQUIRE_STATIC_CONTACTS();
    Floor();
    BounceObject& bumper = *Spawn("Obstacles/Bumper").GetComponentInChildren<BounceObject>();
    PlayerObject& player = AddPlayer({0, 0.02f, -3});
    for (int edge : {500, 899}) {
        Teleport(player, {0, 0.02f, -3});
        Frames(2);
        LegsOf(player).direction = {0, 0, 1};
        // The upper bound of a draw is exclusive, hence the + 1 that lets 899 come up.
        RigNextDraw(BounceObject::kMinStrength, BounceObject::kMaxStrength + 1, edge);
        int before = bumper.lastStrength;
        // A kick is noticed by the value changing, which works because the two edges differ: the
        // second round goes from 500 to 899.
        ASSERT_TRUE(RunUntil([&] { return bumper.lastStrength != before; }, 2));
        EXPECT_EQ(bumper.lastStrength, edge);
        // Walking on would work against the kick and could bring the player back to the bumper.
        LegsOf(player).direction = {};
        Simulate(0.3f);
        EXPECT_LT(player.GetTransform().Position().z, -1.5f) << "kicked back from the bumper";
    }
}

// The bot starts at 7, so ending at 5 shows that a fixed speed is restored and not the one it had.
// Both the controller's speed and the agent's must follow.
TEST_F(ObstacleCourse, LeavingASlimePatchRestoresSpeedFiveWhateverItWasBefore) {
    REQUIRE_STATIC_CONTACTS();
    Floor();
    Spawn("Obstacles/Slime", {0, 0, 0});
    Spawn("Obstacles/Slime", {4, 0, 0});
    EnemyObject& bot = AddBot({0, 0.12f, 0});
    bot.simpleCharacterController->moveSpeed = 7;
    ASSERT_TRUE(
        RunUntil([&] { return bot.simpleCharacterController->moveSpeed == SlowObject::kSlowSpeed; }, 1));
    EXPECT_EQ(bot.navMeshAgent->speed, SlowObject::kSlowSpeed);
    // Off one patch onto the next: slowed again at the next step.
    Teleport(bot, {4, 0.12f, 0});
    // Leaving the first patch restores the speed and touching the second slows it again; the
    // frames leave time for both.
    Frames(3);
    EXPECT_EQ(bot.simpleCharacterController->moveSpeed, SlowObject::kSlowSpeed);
    Teleport(bot, {12, 0.02f, 0});
    Frames(3);
    EXPECT_EQ(bot.simpleCharacterController->moveSpeed, SlowObject::kRestoredSpeed);
    EXPECT_EQ(bot.navMeshAgent->speed, SlowObject::kRestoredSpeed);
}

}  // namespace
}  // namespace scramble::testing
