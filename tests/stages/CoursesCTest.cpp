// The courses of the third course group (the match-image, hexagon, coin, daisy, bomb, hammer, slime,
// disappearing-platform and sliding-block minigames): each is loaded from the shipped content, checked
// for what its kind of course must carry, and played for one seeded round with a player who never
// touches the controls, to show that the bots alone bring it to an end well within its timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bots/EnemyManager.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/LevelSelectPanel.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/MatchLevelObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/DeathObject.h"
#include "player/EliminateObject.h"
#include "player/GoalObject.h"
#include "stages/CourseGame.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {


struct Course {
    const char* path;
    const char* name;
    std::vector<int> rounds;
    /// The round and seed of the one headless round the suite plays.
    int playedRound;
    uint64_t seed;
};

const std::vector<Course>& Courses() {
    static const std::vector<Course> courses = {
        {"Stages/FallInHex", "Fall-In-Hex", {2, 3}, 3, 3},
        {"Stages/MatchImage", "Match Image", {1, 2}, 1, 3},
        {"Stages/ColorGuess", "Color Guess", {1, 2}, 2, 3},
        {"Stages/ShapeSharp", "Shape Sharp", {1, 2}, 1, 3},
        {"Stages/CollectCoin", "Collect Coin", {3}, 3, 3},
        {"Stages/ChasingDaises", "Chasing Daises", {1, 2, 3}, 1, 3},
        {"Stages/BombsGalore", "Bomb's Galore", {2, 3}, 2, 3},
        {"Stages/BombingSlimeTrap", "Bombing Slime Trap", {2, 3}, 3, 3},
        {"Stages/SlimeBomb", "Slime Bomb", {2, 3}, 2, 3},
        {"Stages/BingeHammer", "Binge Hammer", {2, 3}, 3, 3},
        {"Stages/AreaGone", "Area Gone", {1, 2, 3}, 1, 3},
        {"Stages/BlockStage", "Block Stage", {1, 2, 3}, 2, 3},
    };
    return courses;
}

using Game = CourseGame;

class CoursesC : public ::testing::TestWithParam<Course> {};

std::string RowName(const ::testing::TestParamInfo<Course>& info) {
    std::string path = info.param.path;
    return path.substr(path.find('/') + 1);
}

// What every course carries: its name, a first checkpoint, the "CamyTest" node and a timer; an
// elimination arena its drop-out volume; a race the volumes that catch the fallen and the thing that
// lets a contestant arrive (a goal, the daisy or the coins); a match floor a picture set to draw from.
TEST_P(CoursesC, CarriesTheVolumesAndMarkersItsKindNeeds) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Instantiate(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    SceneObject& root = *made.Value();
    auto* stage = root.GetComponent<StageObject>();
    ASSERT_NE(stage, nullptr) << course.path << " has no StageObject at its root";
    EXPECT_EQ(stage->stageName, course.name);
    ASSERT_NE(stage->firstCheckpointObject.Get(), nullptr) << "no first checkpoint";
    EXPECT_TRUE(stage->firstCheckpointObject->Object().transform.IsChildOf(root.transform));
    EXPECT_GE(stage->stageTimer, 1) << "every course of this group runs against a timer";
    bool hasCamy = false;
    for (Transform* child : root.transform.Children()) hasCamy = hasCamy || child->Object().name == "CamyTest";
    EXPECT_TRUE(hasCamy) << "no \"CamyTest\" node among the stage's children";

    if (stage->isElimination) {
        EXPECT_FALSE(root.GetComponentsInChildren<EliminateObject>(true).empty()) << "no drop-out volume";
    } else {
        EXPECT_FALSE(root.GetComponentsInChildren<DeathObject>(true).empty()) << "nothing catches the fallen";
        bool arrives = !root.GetComponentsInChildren<GoalObject>(true).empty() ||
                       !root.GetComponentsInChildren<DaisyObject>(true).empty();
        for (CoinRandom* coins : root.GetComponentsInChildren<CoinRandom>(true))
            arrives = arrives || !coins->coinObjects.empty();
        EXPECT_TRUE(arrives) << "a race needs a goal, a daisy or coins";
    }
    for (MatchLevelObject* floor : root.GetComponentsInChildren<MatchLevelObject>(true)) {
        std::set<std::string> pictures;
        for (const SpriteRef& sprite : floor->matchSprites) pictures.insert(sprite.id);
        EXPECT_GE(pictures.size(), 2u) << "a tile that does not match needs another picture to draw";
        EXPECT_FALSE(floor->matchGroundObjects.empty());
        EXPECT_FALSE(floor->matchIndicatorObjects.empty());
    }
}

// The catalogue draws each course in the rounds it is made for, and every round's pool leaves the
// next round a stage of another name, so that the draw of the next round always ends.
TEST_P(CoursesC, IsDrawnInItsRoundsAndLeavesTheNextRoundAnotherStage) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    game.ExpectDrawnInItsRounds(course.path, course.name, course.rounds);
}

// One seeded round with the player standing still at the start: the bots fill the quota by
// themselves, unless the player's own drop-out ends the round first, well within the stage's timer.
TEST_P(CoursesC, BotsAloneBringTheRoundToAnEndWellWithinTheTimer) {
    const Course& course = GetParam();
    Game game(course.seed);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Load(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    RoundResult r = game.PlayIdleRound(course.path, course.playedRound, 200, /*orRoundEnd=*/true);
    ASSERT_TRUE(r.started) << "the count-down never released the field";
    EXPECT_TRUE(r.ended) << "after " << r.seconds << " s only " << r.qualified << " arrived and " << r.eliminated
                         << " dropped out, of a quota of " << r.quota;
    if (!r.playerEliminated) {
        int reached = r.qualified + r.eliminated;
        EXPECT_GE(reached, r.quota) << "the round ended short of its quota with the player still in";
    }
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_LT(r.seconds, 0.85 * stage->stageTimer) << "the round ended too close to the end of the timer";
}

INSTANTIATE_TEST_SUITE_P(Courses, CoursesC, ::testing::ValuesIn(Courses()), RowName);

}  // namespace
}  // namespace scramble::testing
