// Every course of the catalogue, one row each: loaded from the shipped content and checked for what its
// kind of course must carry, checked against the rounds the catalogue draws it in, and played for one
// seeded round with a player who never touches the controls, to show that the bots alone bring it to
// an end well within its timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/MatchLevelObject.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/DeathObject.h"
#include "player/EliminateObject.h"
#include "player/GoalObject.h"
#include "stages/CourseGame.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

/// What ends a contestant's course: a goal volume, the daisy or the coins of a race, or the drop-out
/// volume of an elimination stage.
enum class Kind { Goal, Daisy, Coins, Elimination };

struct Course {
    const char* path;
    const char* name;
    Kind kind;
    std::vector<int> rounds;
    /// The round and seed of the one headless round the suite plays.
    int playedRound;
    uint64_t seed;
    /// Seconds after the release the played round may take before it counts as unfinished.
    double limit;
    /// Whether the played round may end short of its quota (the player's own drop-out ends it).
    bool orRoundEnd;
    /// Whether a race has checkpoints on the way besides the first.
    bool checkpointsOnTheWay;
};

const std::vector<Course>& CourseTable() {
    constexpr Kind G = Kind::Goal, E = Kind::Elimination;
    static const std::vector<Course> courses = {
        // See-saws, moving platforms, random doors, the hidden path, slime, bumpers.
        {"Stages/WobblyHeights", "Wobbly Heights", G, {1, 2}, 2, 1, 130, false, true},
        {"Stages/SwayingPlatform", "Swaying Platform", G, {1, 2}, 2, 2, 130, false, true},
        {"Stages/SprintingDoors", "Sprinting Doors", G, {1}, 1, 2, 130, false, true},
        {"Stages/UpperCombine", "Upper Combine", G, {2}, 2, 4, 130, false, true},
        {"Stages/DoorJump", "Door Jump", G, {1, 2}, 1, 4, 130, false, true},
        {"Stages/GuessingFloor", "Guessing Floor", G, {1, 2}, 2, 1, 130, false, false},
        {"Stages/SlimeStep", "Slime Step", G, {1}, 1, 3, 130, false, true},
        {"Stages/CrashStage", "Crash Stage", G, {1, 2}, 1, 1, 130, false, true},
        {"Stages/MovingCourse", "Moving Course", G, {1, 2}, 1, 4, 130, false, true},
        // Sweepers, windmills, revolving doors, sliding gates, cannons and pendulum hammers.
        {"Stages/JumpWack", "Jump Wack", E, {2, 3}, 2, 2, 200, true, false},
        {"Stages/GateCrash", "Gate Crash", G, {1, 2}, 1, 2, 200, false, true},
        {"Stages/TheRotator", "The Rotator", G, {1, 2}, 1, 2, 200, false, true},
        {"Stages/ColorGate", "Color Gate", G, {1}, 1, 2, 200, false, true},
        {"Stages/RotatingDoors", "Rotating Doors", G, {1, 2}, 2, 2, 200, false, true},
        {"Stages/RotateAndCombine", "Rotate and Combine", G, {2}, 2, 2, 200, false, true},
        {"Stages/CannonRoad", "Cannon Road", G, {1, 2}, 1, 2, 200, false, true},
        {"Stages/YeetusCourse", "Yeetus Course", G, {2}, 2, 2, 200, false, true},
        {"Stages/Penduluum", "Penduluum", G, {1, 2}, 2, 2, 200, false, true},
        {"Stages/RollingBomb", "Rolling Bomb", G, {1, 2}, 1, 2, 200, false, true},
        // The match-image, hexagon, coin, daisy, bomb, hammer, slime, disappearing-platform and
        // sliding-block minigames.
        {"Stages/FallInHex", "Fall-In-Hex", E, {2, 3}, 3, 3, 200, true, false},
        {"Stages/MatchImage", "Match Image", E, {1, 2}, 1, 3, 200, true, false},
        {"Stages/ColorGuess", "Color Guess", E, {1, 2}, 2, 3, 200, true, false},
        {"Stages/ShapeSharp", "Shape Sharp", E, {1, 2}, 1, 3, 200, true, false},
        {"Stages/CollectCoin", "Collect Coin", Kind::Coins, {3}, 3, 3, 200, true, false},
        {"Stages/ChasingDaises", "Chasing Daises", Kind::Daisy, {1, 2, 3}, 1, 3, 200, true, false},
        {"Stages/BombsGalore", "Bomb's Galore", E, {2, 3}, 2, 3, 200, true, false},
        {"Stages/BombingSlimeTrap", "Bombing Slime Trap", E, {2, 3}, 3, 3, 200, true, false},
        {"Stages/SlimeBomb", "Slime Bomb", E, {2, 3}, 2, 3, 200, true, false},
        {"Stages/BingeHammer", "Binge Hammer", E, {2, 3}, 3, 3, 200, true, false},
        {"Stages/AreaGone", "Area Gone", E, {1, 2, 3}, 1, 3, 200, true, false},
        {"Stages/BlockStage", "Block Stage", E, {1, 2, 3}, 2, 3, 200, true, false},
    };
    return courses;
}

// A failing row names its course rather than dumping its bytes.
void PrintTo(const Course& course, std::ostream* out) {
    *out << course.path;
}

class Courses : public ::testing::TestWithParam<Course> {};

std::string RowName(const ::testing::TestParamInfo<Course>& info) {
    std::string path = info.param.path;
    return CaseName(path.substr(path.find('/') + 1));
}

bool HasChildNamed(SceneObject& root, const std::string& name) {
    for (Transform* child : root.transform.Children())
        if (child->Object().name == name) return true;
    return false;
}

// What every course carries: its name and kind, a first checkpoint that belongs to the course, the
// "CamyTest" node the bots steer by, and a timer; an elimination stage its drop-out volume and no goal;
// a race the volumes that catch the fallen, checkpoints on the way, and what lets a contestant arrive
// (a goal, the daisy or the coins); a match floor a picture set to draw from.
TEST_P(Courses, CarriesTheVolumesAndMarkersItsKindNeeds) {
    const Course& course = GetParam();
    const bool elimination = course.kind == Kind::Elimination;
    CourseGame game(1);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Instantiate(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    SceneObject& root = *made.Value();
    auto* stage = root.GetComponent<StageObject>();
    ASSERT_NE(stage, nullptr) << course.path << " has no StageObject at its root";
    EXPECT_EQ(stage->stageName, course.name);
    EXPECT_EQ(stage->isElimination, elimination);
    EXPECT_GE(stage->stageTimer, 1) << "every course runs against a timer";
    EXPECT_TRUE(HasChildNamed(root, "CamyTest")) << "no \"CamyTest\" node among the stage's children";

    CheckpointObject* first = stage->firstCheckpointObject.Get();
    ASSERT_NE(first, nullptr) << "no first checkpoint";
    EXPECT_TRUE(first->Object().transform.IsChildOf(root.transform));
    auto checkpoints = root.GetComponentsInChildren<CheckpointObject>(true);
    EXPECT_FALSE(checkpoints.empty()) << "no checkpoint volume";
    EXPECT_NE(std::find(checkpoints.begin(), checkpoints.end(), first), checkpoints.end())
        << "the first checkpoint is not part of the course";

    const bool hasGoal = !root.GetComponentsInChildren<GoalObject>(true).empty();
    if (elimination) {
        EXPECT_FALSE(root.GetComponentsInChildren<EliminateObject>(true).empty()) << "no drop-out volume";
        EXPECT_FALSE(hasGoal) << "an elimination stage has no goal";
    } else {
        EXPECT_FALSE(root.GetComponentsInChildren<DeathObject>(true).empty()) << "nothing catches the fallen";
        if (course.checkpointsOnTheWay) {
            EXPECT_GE(checkpoints.size(), 2u) << "a race needs checkpoints on the way";
        }
        bool hasCoins = false;
        for (CoinRandom* coins : root.GetComponentsInChildren<CoinRandom>(true))
            hasCoins = hasCoins || !coins->coinObjects.empty();
        const bool hasDaisy = !root.GetComponentsInChildren<DaisyObject>(true).empty();
        switch (course.kind) {
            case Kind::Goal:
                EXPECT_TRUE(hasGoal) << "a race needs a goal";
                break;
            case Kind::Daisy:
                EXPECT_TRUE(hasDaisy) << "a daisy race needs the daisy";
                break;
            case Kind::Coins:
                EXPECT_TRUE(hasCoins) << "a coin race needs coins";
                break;
            case Kind::Elimination:
                break;
        }
    }
    for (MatchLevelObject* floor : root.GetComponentsInChildren<MatchLevelObject>(true)) {
        std::set<std::string> pictures;
        for (const SpriteRef& sprite : floor->matchSprites) pictures.insert(sprite.id);
        EXPECT_GE(pictures.size(), 2u) << "a tile that does not match needs another picture to draw";
        EXPECT_FALSE(floor->matchGroundObjects.empty());
        EXPECT_FALSE(floor->matchIndicatorObjects.empty());
    }
}

// The catalogue draws each course in exactly the rounds it is made for, and every round's pool that
// holds it leaves the next round a stage of another name, so that the next round's draw always ends.
TEST_P(Courses, IsDrawnInItsRoundsAndLeavesTheNextRoundAnotherStage) {
    const Course& course = GetParam();
    CourseGame game(1);
    ASSERT_EQ(game.bootError, "");
    game.ExpectDrawnInItsRounds(course.path, course.name, course.rounds);
}

// One seeded round with the player standing still at the start: the bots fill the quota by
// themselves, unless the player's own drop-out ends the round first, well within the stage's timer;
// the idle player never reaches the end of a race.
TEST_P(Courses, BotsAloneBringTheRoundToAnEndWellWithinTheTimer) {
    const Course& course = GetParam();
    const bool elimination = course.kind == Kind::Elimination;
    CourseGame game(course.seed);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Load(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    RoundResult r = game.PlayIdleRound(course.path, course.playedRound, course.limit, course.orRoundEnd);
    ASSERT_TRUE(r.started) << "the count-down never released the field";
    EXPECT_TRUE(r.ended) << "after " << r.seconds << " s only " << r.qualified << " arrived and "
                         << r.eliminated << " dropped out, of a quota of " << r.quota;
    if (!elimination) {
        EXPECT_FALSE(r.playerQualified) << "the idle player cannot reach the end of a race";
    }
    if (!r.playerEliminated) {
        const int reached = elimination ? r.eliminated : r.qualified + r.eliminated;
        EXPECT_GE(reached, r.quota) << "the round ended short of its quota with the player still in";
    }
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_LT(r.seconds, 0.85 * stage->stageTimer) << "the round ended too close to the end of the timer";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Courses, ::testing::ValuesIn(CourseTable()), RowName);

}  // namespace
}  // namespace scramble::testing
