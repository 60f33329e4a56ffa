// The courses of the second course group (sweepers, windmills, revolving doors, sliding gates,
// cannons and pendulum hammers): each is loaded from the shipped content, checked for what every
// course must carry, and played for one seeded round with a player who never touches the controls,
// to show that the bots alone bring it to an end well within its timer.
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
    bool isElimination;
    std::vector<int> rounds;
    /// The round and seed of the one headless round the suite plays.
    int playedRound;
    uint64_t seed;
};

const std::vector<Course>& Courses() {
    static const std::vector<Course> courses = {
        {"Stages/JumpWack", "Jump Wack", true, {2, 3}, 2, 2},
        {"Stages/GateCrash", "Gate Crash", false, {1, 2}, 1, 2},
        {"Stages/TheRotator", "The Rotator", false, {1, 2}, 1, 2},
        {"Stages/ColorGate", "Color Gate", false, {1}, 1, 2},
        {"Stages/RotatingDoors", "Rotating Doors", false, {1, 2}, 2, 2},
        {"Stages/RotateAndCombine", "Rotate and Combine", false, {2}, 2, 2},
        {"Stages/CannonRoad", "Cannon Road", false, {1, 2}, 1, 2},
        {"Stages/YeetusCourse", "Yeetus Course", false, {2}, 2, 2},
        {"Stages/Penduluum", "Penduluum", false, {1, 2}, 2, 2},
        {"Stages/RollingBomb", "Rolling Bomb", false, {1, 2}, 1, 2},
    };
    return courses;
}

using Game = CourseGame;

class CoursesB : public ::testing::TestWithParam<Course> {};

std::string RowName(const ::testing::TestParamInfo<Course>& info) {
    std::string path = info.param.path;
    return path.substr(path.find('/') + 1);
}

bool HasChildNamed(SceneObject& root, const std::string& name) {
    for (Transform* child : root.transform.Children())
        if (child->Object().name == name) return true;
    return false;
}

// What every course carries: its name and kind, a first checkpoint that belongs to the course, the
// "CamyTest" node the bots steer by, the volumes that catch the fallen (races) or count the drop-outs
// (elimination stages), a goal on a race, and a timer.
TEST_P(CoursesB, CarriesTheVolumesAndMarkersEveryCourseNeeds) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    auto made = game.engine().Templates().Instantiate(course.path);
    ASSERT_TRUE(made.Ok()) << made.Message();
    SceneObject& root = *made.Value();
    auto* stage = root.GetComponent<StageObject>();
    ASSERT_NE(stage, nullptr) << course.path << " has no StageObject at its root";
    EXPECT_EQ(stage->stageName, course.name);
    EXPECT_EQ(stage->isElimination, course.isElimination);
    EXPECT_GE(stage->stageTimer, 1) << "every course of this group runs against a timer";
    EXPECT_TRUE(HasChildNamed(root, "CamyTest")) << "no \"CamyTest\" node among the stage's children";

    CheckpointObject* first = stage->firstCheckpointObject.Get();
    ASSERT_NE(first, nullptr) << "no first checkpoint";
    auto checkpoints = root.GetComponentsInChildren<CheckpointObject>(true);
    EXPECT_NE(std::find(checkpoints.begin(), checkpoints.end(), first), checkpoints.end())
        << "the first checkpoint is not part of the course";
    if (course.isElimination) {
        EXPECT_FALSE(root.GetComponentsInChildren<EliminateObject>(true).empty());
        EXPECT_TRUE(root.GetComponentsInChildren<GoalObject>(true).empty()) << "an elimination stage has no goal";
    } else {
        EXPECT_GE(checkpoints.size(), 2u) << "a race needs checkpoints on the way";
        EXPECT_FALSE(root.GetComponentsInChildren<DeathObject>(true).empty());
        EXPECT_FALSE(root.GetComponentsInChildren<GoalObject>(true).empty());
    }
}

// The catalogue draws each course in exactly the rounds it is made for, and every round's pool that
// holds it leaves the next round a stage of another name, so that the next round's draw always ends.
TEST_P(CoursesB, IsDrawnInItsRoundsAndLeavesTheNextRoundAnotherStage) {
    const Course& course = GetParam();
    Game game(1);
    ASSERT_EQ(game.bootError, "");
    game.ExpectDrawnInItsRounds(course.path, course.name, course.rounds);
}

// One seeded round with the player standing still at the start: the bots fill the quota by
// themselves, well within the stage's timer, and the idle player does not qualify in a race. In an
// elimination the idle player may drop out first, which ends the round short of the quota.
TEST_P(CoursesB, BotsAloneFillTheQuotaWellWithinTheTimer) {
    const Course& course = GetParam();
    Game game(course.seed);
    ASSERT_EQ(game.bootError, "");
    RoundResult r = game.PlayIdleRound(course.path, course.playedRound, 200, /*orRoundEnd=*/course.isElimination);
    ASSERT_TRUE(r.started) << "the count-down never released the field";
    EXPECT_TRUE(r.ended) << "after " << r.seconds << " s only " << r.qualified << " arrived and " << r.eliminated
                         << " dropped out, of a quota of " << r.quota;
    if (!course.isElimination) {
        EXPECT_FALSE(r.playerQualified) << "the idle player cannot reach the goal";
    } else if (!r.playerEliminated) {
        EXPECT_GE(r.eliminated, r.quota) << "the round ended short of its quota with the player still in";
    }
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_LT(r.seconds, 0.85 * stage->stageTimer) << "the quota filled too close to the end of the timer";
}

INSTANTIATE_TEST_SUITE_P(Courses, CoursesB, ::testing::ValuesIn(Courses()), RowName);


}  // namespace
}  // namespace scramble::testing
