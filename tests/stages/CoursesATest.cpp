// The courses of the first course group (see-saws, moving platforms, random doors, the hidden path,
// slime, bumpers): each is loaded from the shipped content, checked for what every course must carry,
// and played for one seeded round with a player who never touches the controls, to show that the bots
// alone bring it to an end well within its timer.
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
        {"Stages/WobblyHeights", "Wobbly Heights", {1, 2}, 2, 1},
        {"Stages/SwayingPlatform", "Swaying Platform", {1, 2}, 2, 2},
        {"Stages/SprintingDoors", "Sprinting Doors", {1}, 1, 2},
        {"Stages/UpperCombine", "Upper Combine", {2}, 2, 4},
        {"Stages/DoorJump", "Door Jump", {1, 2}, 1, 4},
        {"Stages/GuessingFloor", "Guessing Floor", {1, 2}, 2, 1},
        {"Stages/SlimeStep", "Slime Step", {1}, 1, 3},
        {"Stages/CrashStage", "Crash Stage", {1, 2}, 1, 1},
        {"Stages/MovingCourse", "Moving Course", {1, 2}, 1, 4},
    };
    return courses;
}

using Game = CourseGame;

class CoursesA : public ::testing::TestWithParam<Course> {};

std::string RowName(const ::testing::TestParamInfo<Course>& info) {
    std::string path = info.param.path;
    return path.substr(path.find('/') + 1);
}

// What every course carries: its name, a first checkpoint, the "CamyTest" node, the volumes that catch
// the fallen (races) or count the drop-outs (elimination stages), a goal on a race, and a timer.
TEST_P(CoursesA, CarriesTheVolumesAndMarkersEveryCourseNeeds) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Instantiate(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    SceneObject& root = *made.Value();
    auto* stage = root.GetComponent<StageObject>();
    ASSERT_NE(stage, nullptr) << course.path << " has no StageObject at its root";
    EXPECT_EQ(stage->stageName, course.name);
    EXPECT_NE(stage->firstCheckpointObject.Get(), nullptr) << "no first checkpoint";
    EXPECT_GE(stage->stageTimer, 1) << "every course of this group runs against a timer";
    bool hasCamy = false;
    for (Transform* child : root.transform.Children()) hasCamy = hasCamy || child->Object().name == "CamyTest";
    EXPECT_TRUE(hasCamy) << "no \"CamyTest\" node among the stage's children";
    EXPECT_FALSE(root.GetComponentsInChildren<CheckpointObject>(true).empty()) << "no checkpoint volume";
    if (stage->isElimination) {
        EXPECT_FALSE(root.GetComponentsInChildren<EliminateObject>(true).empty());
    } else {
        EXPECT_FALSE(root.GetComponentsInChildren<DeathObject>(true).empty());
        EXPECT_FALSE(root.GetComponentsInChildren<GoalObject>(true).empty());
    }
}

// The catalogue draws each course in the rounds it is made for, and every round's pool leaves the
// next round a stage of another name, so that the draw of the next round always ends.
TEST_P(CoursesA, IsDrawnInItsRoundsAndLeavesTheNextRoundAnotherStage) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    game.ExpectDrawnInItsRounds(course.path, course.name, course.rounds);
}

// One seeded round with the player standing still at the start: the bots fill the quota by
// themselves, well within the stage's timer.
TEST_P(CoursesA, BotsAloneFillTheQuotaWellWithinTheTimer) {
    const Course& course = GetParam();
    Game game(course.seed);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Load(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    RoundResult r = game.PlayIdleRound(course.path, course.playedRound, 130);
    ASSERT_TRUE(r.started) << "the count-down never released the field";
    EXPECT_TRUE(r.ended) << "after " << r.seconds << " s only " << r.qualified << " arrived and " << r.eliminated
                         << " dropped out, of a quota of " << r.quota;
    EXPECT_FALSE(r.playerQualified) << "the idle player cannot qualify";
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_LT(r.seconds, 0.85 * stage->stageTimer) << "the quota filled too close to the end of the timer";
}

INSTANTIATE_TEST_SUITE_P(Courses, CoursesA, ::testing::ValuesIn(Courses()), RowName);

}  // namespace
}  // namespace scramble::testing
