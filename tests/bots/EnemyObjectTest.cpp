// A bot's frame: idle before the start, steering drawn by stage name, waiting for a level see-saw,
// navigating to arrival, the stage's arrival rules, chance jumps and respawns.
#include <cmath>
#include <limits>

#include "BotTestContext.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/SeeSawObject.h"
#include "obstacles/TipToeAdd.h"
#include "platform/physics/HingeJoint.h"
#include "player/CheckpointObject.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

// Checks how a bot decides each frame what moves it: its drawn inputs, a see-saw wait or its
// navigation agent. Tests set the bot's public fields, set hasStarted where the run matters, step
// frames and read back position, timer, inputs and agent. The stage name selects the steering draw
// and the arrival distance, so the stage comes first. A long timer keeps the inputs from being
// redrawn, and canCancelNavMesh is set to false where an arrival should follow the stage's own
// rule instead of returning the bot to its inputs.
class EnemyObjectTest : public BotTestContext {};

TEST_F(EnemyObjectTest, BeforeTheStartABotNeitherMovesNorCountsDown) {
    CreateStage("Wobbly Heights");
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.horizontalInput = 1;
    bot.verticalInput = 1;
    // Longer than the 30 running frames, so the forward input is not redrawn before the position
    // is checked.
    bot.timer = 5;

    Frames(30);

    EXPECT_LT(Flat(bot.GetTransform().Position(), {0, 0, 0}), 1e-4f) << "no steering before the start";
    EXPECT_EQ(bot.timer, 5.0f);

    stages->hasStarted = true;
    Frames(30);

    EXPECT_GT(bot.GetTransform().Position().z, 1.0f) << "forward along CamyTest";
    EXPECT_LT(bot.timer, 5.0f);
}

// Expected result of one UpdateMove on a named stage. The timer bounds are inclusive, and equal
// bounds mean a fixed delay. With keepsInputs set, verticalIsOne is not looked at.
struct SteeringRow {
    const char* stage;
    float timerMin, timerMax;
    bool verticalIsOne;  // else -1, 0 or 1
    bool keepsInputs;    // the match floors leave the inputs as they were
};

void PrintTo(const SteeringRow& row, std::ostream* out) {
    *out << row.stage;
}

class UpdateMoveTest : public EnemyObjectTest, public ::testing::WithParamInterface<SteeringRow> {};

TEST_P(UpdateMoveTest, DrawsTheSteeringOfTheStage) {
    const SteeringRow& row = GetParam();
    CreateStage(row.stage);
    EnemyObject& bot = CreateBot({0, 0, 0});
    // The inputs are random, so one draw could pass by luck; 40 draws check the range without
    // fixing the values.
    for (int draw = 0; draw < 40; ++draw) {
        // 0.5 is not a value the draw can give (-1, 0 or 1), so it tells an untouched input from a
        // drawn one.
        bot.horizontalInput = 0.5f;
        bot.verticalInput = 0.5f;
        // Called directly with no frame in between, so the timer is read exactly as drawn, before
        // any countdown.
        bot.UpdateMove();
        EXPECT_GE(bot.timer, row.timerMin);
        EXPECT_LE(bot.timer, row.timerMax);
        if (row.keepsInputs) {
            EXPECT_EQ(bot.horizontalInput, 0.5f);
            EXPECT_EQ(bot.verticalInput, 0.5f);
            continue;
        }
        EXPECT_TRUE(bot.horizontalInput == -1 || bot.horizontalInput == 0 || bot.horizontalInput == 1);
        if (row.verticalIsOne)
            EXPECT_EQ(bot.verticalInput, 1);
        else
            EXPECT_TRUE(bot.verticalInput == -1 || bot.verticalInput == 0 || bot.verticalInput == 1);
    }
}

// The last row stands for a stage with the wide range of 2 to 5, the others for the fixed short
// delays. Names that share a result are listed separately, because the choice is made by name.
INSTANTIATE_TEST_SUITE_P(ByStageName, UpdateMoveTest,
                         ::testing::Values(SteeringRow{"Match Image", 0.2f, 0.2f, false, true},
                                           SteeringRow{"Color Guess", 0.2f, 0.2f, false, true},
                                           SteeringRow{"Shape Sharp", 0.2f, 0.2f, false, true},
                                           SteeringRow{"Fall-In-Hex", 0.1f, 0.1f, false, false},
                                           SteeringRow{"Jump Wack", 0.1f, 0.1f, true, false},
                                           SteeringRow{"Wobbly Heights", 2, 5, true, false}),
                         [](const auto& info) { return CaseName(info.param.stage); });

// CreateStage is deliberately not called, so there is no current stage to take a name from.
// UpdateMove has to return before it touches the timer or the inputs.
TEST_F(EnemyObjectTest, WithoutAStageUpdateMoveChangesNothing) {
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.timer = 7;
    bot.UpdateMove();
    EXPECT_EQ(bot.timer, 7.0f);
    EXPECT_EQ(bot.verticalInput, 0.0f);
}

// ---- see-saw wait ----

struct SeeSawRow {
    // The sign gives the direction of tilt; the wait depends on the size alone, hence the mirrored
    // rows.
    float angle;  // degrees about the hinge
    bool waits;
};

void PrintTo(const SeeSawRow& row, std::ostream* out) {
    *out << "hinge at " << row.angle << " degrees";
}

class SeeSawWaitTest : public EnemyObjectTest, public ::testing::WithParamInterface<SeeSawRow> {
protected:
    /// A hinged board far off the floor, turned about its hinge until the hinge reads `angle`.
    SeeSawObject& CreateSeeSaw(float angle) {
        SceneObject& o = scene().CreateObject("SeeSaw");
        o.transform.SetPosition({0, -20, 40});
        auto& body = o.AddComponent<Rigidbody>();
        body.isKinematic = true;
        o.AddComponent<BoxCollider>();
        o.AddComponent<HingeJoint>();
        auto& seeSaw = o.AddComponent<SeeSawObject>();
        Frame();
        // Turn it until the hinge reads `angle` exactly, one float step at a time at the end.
        o.transform.SetRotation(Quat::Euler(angle, 0, 0));
        Frame();  // a kinematic body takes its pose at the physics step
        // The hinge may count the turn in the opposite direction. If a turn of 30 reads about -30,
        // the product is negative and the sign becomes -1, so the search starts from -30. An angle
        // of 0 has no direction and keeps 1.
        const float sign = angle != 0 && seeSaw.HingeAngle() * angle < 0 ? -1.0f : 1.0f;
        float set = sign * angle;
        // Each pass costs a frame, because the hinge shows a new pose only after the physics step.
        // If no pass reads the exact angle, the loop ends after 2000 and the last setting stands,
        // so the caller has to check the reading.
        for (int i = 0; i < 2000; ++i) {
            o.transform.SetRotation(Quat::Euler(set, 0, 0));
            Frame();
            const float read = seeSaw.HingeAngle();
            if (read == angle) break;
            // Moves by one representable float towards the wanted reading. With sign 1, a reading
            // just under 30 raises the setting; with sign -1 the setting is negative, and the same
            // shortfall moves it further down, which again raises the reading.
            set = std::nextafter(set, sign * (angle - read) > 0 ? 1000.0f : -1000.0f);
        }
        return seeSaw;
    }
};

// One level board is enough to let the bot go: the first in the list stays at 45 degrees, so the
// second alone decides. The comparison is strict, so exactly 30 still waits.
TEST_P(SeeSawWaitTest, WaitsUnlessASeeSawIsStrictlyWithinThirtyDegrees) {
    const SeeSawRow& row = GetParam();
    CreateStage("Swaying Platform");
    EnemyObject& bot = CreateBot({0, 0, 0});
    Frames(10);  // settled on the floor
    // Building the boards can take thousands of frames. It happens before hasStarted is set, while
    // the bot neither steers nor counts down.
    SeeSawObject& tilted = CreateSeeSaw(45);
    SeeSawObject& seeSaw = CreateSeeSaw(row.angle);
    // A reading of 29.999998 would count as level and turn the waiting case into a running one, so
    // the boundary rows allow no tolerance. The others are at least half a degree away from it.
    if (std::abs(row.angle) == EnemyObject::kLevelSeeSawAngle)
        ASSERT_EQ(seeSaw.HingeAngle(), row.angle) << "the boundary must be read exactly";
    else
        ASSERT_NEAR(seeSaw.HingeAngle(), row.angle, 1e-3f);
    std::vector<Ref<SeeSawObject>> list{&tilted, &seeSaw};
    bot.seeSawObjects = &list;
    bot.horizontalInput = 1;
    bot.verticalInput = 1;
    // Exactly 100 must remain if the bot waits. If it runs, the value is replaced by a draw of 2
    // to 5, so the timer shows which branch was taken.
    bot.timer = 100;
    stages->hasStarted = true;
    const Vec3 start = bot.GetTransform().Position();

    Frames(20);

    if (row.waits) {
        EXPECT_EQ(bot.horizontalInput, 0);
        EXPECT_EQ(bot.verticalInput, 0);
        EXPECT_EQ(bot.timer, 100.0f) << "the timer does not count down while waiting";
        EXPECT_LT(Flat(bot.GetTransform().Position(), start), 1e-4f);
    } else {
        EXPECT_EQ(bot.verticalInput, 1);
        // The smallest draw is 2, and one frame of 1/60 may already have been taken off when the
        // timer is read.
        EXPECT_GE(bot.timer, 2.0f - 1.0f / 60) << "steering is drawn anew every frame";
        EXPECT_LE(bot.timer, 5.0f);
        EXPECT_GT(bot.GetTransform().Position().z - start.z, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(HingeAngles, SeeSawWaitTest,
                         ::testing::Values(SeeSawRow{30, true}, SeeSawRow{-30, true}, SeeSawRow{29.5f, false},
                                           SeeSawRow{-29.5f, false}, SeeSawRow{0, false}),
                         [](const auto& info) {
                             return "HingeAt" + NumberName(info.param.angle) + "Degrees";
                         });

TEST_F(EnemyObjectTest, ASeeSawThatNoLongerExistsIsSkipped) {
    CreateStage("Swaying Platform");
    EnemyObject& bot = CreateBot({0, 0, 0});
    // The list has one entry that refers to nothing. It must neither be read nor count as level.
    std::vector<Ref<SeeSawObject>> list{Ref<SeeSawObject>{}};
    bot.seeSawObjects = &list;
    bot.verticalInput = 1;
    stages->hasStarted = true;
    Frames(5);
    EXPECT_EQ(bot.verticalInput, 0) << "with none left to level out the bot waits";
}

// ---- navigation and arrival ----

struct ArrivalRow {
    const char* stage;
    // Length of the path still to go when the single running frame begins.
    float remaining;
    bool arrives;
};

void PrintTo(const ArrivalRow& row, std::ostream* out) {
    *out << row.stage << " with " << row.remaining << " left";
}

class ArrivalTest : public EnemyObjectTest, public ::testing::WithParamInterface<ArrivalRow> {};

TEST_P(ArrivalTest, ArrivesAtOrBelowTheStagesArrivalDistance) {
    const ArrivalRow& row = GetParam();
    CreateStage(row.stage);
    EnemyObject& bot = CreateBot({0, 0, 0});
    Frames(5);
    // Settling may have shifted the bot slightly. Putting it back at the origin makes the straight
    // path exactly as long as the row says, which the equality check below relies on.
    bot.GetTransform().SetPosition({0, 0, 0});
    bot.timer = 100;
    bot.HeadFor({0, 0, row.remaining});
    ASSERT_EQ(bot.navMeshAgent->RemainingDistance(), row.remaining) << "the path must be exactly this long";
    stages->hasStarted = true;

    // One frame only: walking on would bring the rows that start just outside, 0.85 and 0.15,
    // within the arrival distance.
    Frame();

    EXPECT_EQ(!bot.navMeshAgent->IsEnabled(), row.arrives);
    EXPECT_EQ(AnimatorOf(bot).GetBool("IsRunning"), !row.arrives);
}

// The pair with 0.8 left shows that the distance belongs to the stage: it is an arrival on
// Guessing Floor but not on Wobbly Heights, where 0.1 is.
INSTANTIATE_TEST_SUITE_P(
    ByStage, ArrivalTest,
    ::testing::Values(ArrivalRow{"Guessing Floor", 0.8f, true}, ArrivalRow{"Guessing Floor", 0.85f, false},
                      ArrivalRow{"Wobbly Heights", 0.1f, true}, ArrivalRow{"Wobbly Heights", 0.15f, false},
                      ArrivalRow{"Wobbly Heights", 0.8f, false}),
    [](const auto& info) {
        return CaseName(info.param.stage) + "With" + NumberName(info.param.remaining) + "Left";
    });

// Covers the whole cycle: input steering, HeadFor, a walk round an obstacle placed after the path
// was set, arrival, and steering again with the inputs kept from before.
TEST_F(EnemyObjectTest, ANavigatingBotIsWalkedByItsAgentThroughTheMoverAndThenSteersAgain) {
    CreateStage("Wobbly Heights");
    EnemyObject& bot = CreateBot({-5, 0, -5});
    bot.horizontalInput = 0;
    bot.verticalInput = 1;
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(5);
    bot.HeadFor({5, 0, -5});
    // A wall across the way: the mover, not the agent, has the last word.
    CreateFloor("Wall", {0, 1, -5}, {0.5f, 2, 3});
    Frame();  // the mesh now goes round it

    // The limit is simulated time, so a bot stuck at the wall ends the loop after 8 seconds and
    // fails the check below instead of hanging the test.
    const double started = engine->GetTime().time;
    while (bot.navMeshAgent->IsEnabled() && engine->GetTime().time - started < 8) Frame();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "arrived and handed back to the inputs";
    EXPECT_LT(Flat(bot.GetTransform().Position(), {5, 0, -5}), 0.15f);
    EXPECT_NEAR(bot.GetTransform().Position().y, 0, 0.05f) << "the controller kept it on the floor";
    const float z = bot.GetTransform().Position().z;
    Frames(30);
    EXPECT_GT(bot.GetTransform().Position().z, z + 1) << "steering forward again";
}

TEST_F(EnemyObjectTest, ARespawnedNavigatingBotSetsOffAgainFromTheCheckpoint) {
    CreateStage("Wobbly Heights");
    // The volume is 2 wide, so a landing spot up to 1 from (-10, -10) in x and z is accepted
    // below.
    SceneObject& start = CreateVolume("Start", {-10, 0.6f, -10}, {2, 1, 2});
    auto& checkpoint = start.AddComponent<CheckpointObject>();
    EnemyObject& bot = CreateBot({8, 0, 8});
    bot.Checkpoint(checkpoint);
    bot.canCancelNavMesh = false;
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(5);
    bot.HeadFor({8, 0, -8});
    // Lets the bot walk part of the way first, so the respawn interrupts a journey already under
    // way.
    Frames(30);

    bot.Respawn();

    const Vec3 placed = bot.GetTransform().Position();
    EXPECT_LE(std::abs(placed.x + 10), 1.0f);
    EXPECT_LE(std::abs(placed.z + 10), 1.0f);
    EXPECT_EQ(placed.y, 1.0f);
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled()) << "the respawn leaves navigation as it was";
    Frames(20);  // frozen for half a second
    EXPECT_LT(Flat(bot.GetTransform().Position(), placed), 1e-3f);
    // From the checkpoint to (8, -8) is about 18, and what is left of the freeze is part of this
    // time. An agent still walking from its old place would leave the body short of the goal.
    Simulate(8);
    EXPECT_LT(Flat(bot.GetTransform().Position(), {8, 0, -8}), 0.2f)
        << "the agent walked on from where the body landed";
}

TEST_F(EnemyObjectTest, OnGuessingFloorAnArrivedBotHeadsForTheNewestTileOrStopsWithoutOne) {
    CreateStage("Guessing Floor");
    SceneObject& pathObject = CreateArea("Path", {0, 0, 0}, {1, 1, 1});
    auto& path = pathObject.AddComponent<TipToeAdd>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.canCancelNavMesh = false;
    bot.timer = 100;
    bot.horizontalInput = 1;
    bot.verticalInput = 1;
    stages->hasStarted = true;
    Frames(5);
    bot.tiptoeIndex = 0;
    // Heading for its own position leaves no distance to go, so the next frame treats the bot as
    // arrived and applies the stage's rule.
    bot.HeadFor(bot.GetTransform().Position());  // arrived at once

    Frame();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "an empty trail: stop navigating";
    EXPECT_EQ(bot.horizontalInput, 0);
    EXPECT_EQ(bot.verticalInput, 0);
    (void)path;
}

// Tiles are not found in trail order: one found late in a row passed long ago does not pull the
// field back to it, while a later find in the head's own row (the trail turning aside) leads on.
TEST_F(EnemyObjectTest, OnGuessingFloorAnArrivedBotHeadsForTheTrailsHeadNotATileFoundLateBehindIt) {
    CreateStage("Guessing Floor");
    constexpr Vec3 kRowOne{0, 0, 4}, kHead{0, 0, 10}, kBehind{4, 0, 4}, kAside{4, 0, 10};
    TipToeAdd& path = CreateTrail({kRowOne, kHead, kBehind});
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.canCancelNavMesh = false;
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(5);
    // Forces an arrival wherever the bot stands and returns the destination chosen in answer, so
    // the choice can be repeated as the trail grows.
    auto arrive = [&] {
        bot.HeadFor(bot.GetTransform().Position());
        Frame();
        return bot.navMeshAgent->Destination();
    };

    EXPECT_TRUE(OnTile(arrive(), kHead, 1.0f / 3)) << "the tile furthest along, not the newest";
    EXPECT_EQ(bot.tiptoeIndex, 1);
    EXPECT_TRUE(OnTile(arrive(), kHead, 1.0f / 3)) << "and again while it stays the head";

    // The new tile shares z = 10 with the head, so it wins as the later find and the index becomes
    // 3. The two centres are 4 apart and each check allows 1 either way, so they cannot be
    // confused.
    path.tipToeObjectList.emplace_back(&CreateArea("Tile", kAside, {3, 1, 3}).AddComponent<TipToeObject>());
    EXPECT_TRUE(OnTile(arrive(), kAside, 1.0f / 3)) << "the newest of the head's row";
    EXPECT_EQ(bot.tiptoeIndex, 3);
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
}

// Runs two frames on one arrival: while the floor shows its images the bot stays under navigation
// but stops its running animation; once they are hidden it picks a tile.
TEST_F(EnemyObjectTest, OnAMatchFloorAnArrivedBotStandsWhileTheFloorShowsAndPicksATileOtherwise) {
    StageObject& stage = CreateStage("Match Image");
    auto& floor = stage.Object().AddComponent<MatchLevelObject>();
    floor.SetEnabled(false);  // its own cycle is not what is tested here
    SceneObject& tileObject = CreateArea("Tile", {6, 0, 6}, {3, 1, 3});
    auto& tile = tileObject.AddComponent<MatchGroundObject>();
    floor.matchGroundObjects = {&tile};
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.canCancelNavMesh = false;
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(5);
    floor.isShowing = true;
    bot.HeadFor(bot.GetTransform().Position());
    // Set by hand so that the false expected after the frame proves that the bot itself stopped
    // the animation.
    AnimatorOf(bot).SetBool("IsRunning", true);

    Frame();

    EXPECT_FALSE(AnimatorOf(bot).GetBool("IsRunning"));
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());

    // The bot has been given no new goal in between, so it still counts as arrived and the next
    // frame can choose.
    floor.isShowing = false;
    Frame();

    const Vec3 to = bot.navMeshAgent->Destination();
    EXPECT_LE(std::abs(to.x - 6), 1.0f) << "within a third of the tile's size";
    EXPECT_LE(std::abs(to.z - 6), 1.0f);
}

TEST_F(EnemyObjectTest, ChooseImageSendsTheBotToAMatchingTileOnADrawOfAtMostFifty) {
    StageObject& stage = CreateStage("Color Guess");
    auto& floor = stage.Object().AddComponent<MatchLevelObject>();
    floor.SetEnabled(false);
    auto& matching = CreateArea("Matching", {-8, 0, 8}, {4, 1, 4}).AddComponent<MatchGroundObject>();
    auto& other = CreateArea("Other", {8, 0, 8}, {4, 1, 4}).AddComponent<MatchGroundObject>();
    floor.matchGroundObjects = {&matching, &other};
    // Only the tile at x = -8 matches. Its points lie between -10 and -6 and those of the other
    // between 6 and 10, so the destination shows which one was taken.
    floor.matchList = {&matching};
    EnemyObject& bot = CreateBot({0, 0, 0});
    Frames(5);

    // Must come directly before ChooseImage: a frame or any other draw in between could spend the
    // arranged number. The draw runs from 0 to 100, so 50 itself still counts as a match.
    ArrangeNextDrawOf101([](int d) { return d <= 50; });
    bot.ChooseImage();

    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_FALSE(bot.canCancelNavMesh);
    EXPECT_TRUE(AnimatorOf(bot).GetBool("IsRunning"));
    const Vec3 to = bot.navMeshAgent->Destination();
    EXPECT_LE(std::abs(to.x + 8), 2.0f) << "anywhere on the tile (half its size either way)";
    EXPECT_LE(std::abs(to.z - 8), 2.0f);

    // Reverting neither stops the agent nor picks another point; the destination must stay
    // identical.
    bot.RevertChoose();
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_EQ(bot.navMeshAgent->Destination(), to);
}

// ---- chance jumps ----

struct ChanceJumpRow {
    // Which side of the limit the draw falls on; 80 itself still jumps, 81 does not.
    bool drawAtMost80;
    bool jumps;
};

void PrintTo(const ChanceJumpRow& row, std::ostream* out) {
    *out << (row.drawAtMost80 ? "draw at most 80" : "draw above 80");
}

class ChanceJumpTest : public EnemyObjectTest, public ::testing::WithParamInterface<ChanceJumpRow> {};

TEST_P(ChanceJumpTest, JumpsOnADrawOfAtMost80AndCancelsAPendingRequestOtherwise) {
    CreateStage("Door Jump");
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.verticalInput = 0;
    bot.horizontalInput = 0;
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(10);
    // Navigation is switched on first so that ChanceJump has something to end, whichever way the
    // draw goes.
    bot.HeadFor({0, 0, 10});
    Frame();
    ASSERT_TRUE(bot.navMeshAgent->IsEnabled());
    // A jump request made in the same frame, not yet answered by the controller.
    bot.simpleCharacterController->isJump = true;

    const bool lowDraw = GetParam().drawAtMost80;
    ArrangeNextDrawOf101([lowDraw](int d) { return lowDraw ? d <= 80 : d >= 81; });
    bot.ChanceJump();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "back to input steering";
    EXPECT_EQ(bot.simpleCharacterController->isJump, GetParam().jumps);
    // The flag alone does not prove a jump, so the height is followed as well: over 0.5 for a real
    // one, under 0.05 for a bot that stayed on the floor.
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        highest = std::max(highest, bot.GetTransform().Position().y);
    }
    if (GetParam().jumps)
        EXPECT_GT(highest, 0.5f);
    else
        EXPECT_LT(highest, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Draws, ChanceJumpTest,
                         ::testing::Values(ChanceJumpRow{true, true}, ChanceJumpRow{false, false}),
                         [](const auto& info) {
                             return std::string(info.param.drawAtMost80 ? "DrawAtMost80" : "DrawAbove80");
                         });

// ---- checkpoints ----

TEST_F(EnemyObjectTest, TakingTheCurrentCheckpointAgainChangesNothing) {
    CreateStage("Wobbly Heights");
    auto& a = CreateVolume("A", {0, 0.6f, 0}, {4, 1, 4}).AddComponent<CheckpointObject>();
    auto& b = CreateVolume("B", {0, 0.6f, 10}, {4, 1, 4}).AddComponent<CheckpointObject>();
    // The bot stands at z = -10, outside both volumes, so the checkpoint changes only through the
    // direct calls.
    EnemyObject& bot = CreateBot({0, 0, -10});
    bot.Checkpoint(a);
    EXPECT_EQ(bot.currentCheckpoint.Get(), &a);
    bot.Checkpoint(a);
    EXPECT_EQ(bot.currentCheckpoint.Get(), &a);
    // A is taken again after B, although B lies further along the course: the order of entry
    // decides, not the position.
    bot.Checkpoint(b);
    bot.Checkpoint(a);
    EXPECT_EQ(bot.currentCheckpoint.Get(), &a) << "the last one entered, even one behind";
}

}  // namespace
}  // namespace scramble::testing
