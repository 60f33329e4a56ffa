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
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFieldOfRound[] = {30, 20, 10};
constexpr int kRaceQuota[] = {20, 10, 1};
constexpr int kEliminationQuota[] = {10, 10, 9};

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

struct RoundResult {
    bool started = false;
    bool ended = false;
    /// Seconds from the release of the field to the filled quota (or to the limit).
    double seconds = 0;
    int qualified = 0;
    int eliminated = 0;
    int quota = 0;
    bool playerQualified = false;
};

/// The whole game, booted headless on the shipped content with a fixed seed.
class Game {
public:
    explicit Game(uint64_t seed) {
        Log::SetEcho(false);
        Log::Clear();
        AppOptions options;
        options.headless = true;
        options.seed = seed;
        options.assetsDir = GameApp::DefaultAssetsDir();
        options.dataDir = dir.Path() / "data";
        app = std::make_unique<GameApp>(options);
        if (auto booted = app->Boot(); !booted.Ok()) {
            bootError = booted.Message();
            return;
        }
        if (auto started = app->StartGame(); !started.Ok()) bootError = started.Message();
        Frame();
    }

    Engine& engine() { return app->GetEngine(); }
    void Frame() { engine().Frame(kFrame); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = int(seconds / kFrame) + 1; i > 0; --i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    /// Round `round` on the stage at `path` with that round's field and a player who never moves,
    /// from the announcement until the quota fills or `limit` seconds after the release.
    RoundResult PlayIdleRound(const std::string& path, int round, double limit) {
        RoundResult result;
        StageManager* stages = StageManager::Instance();
        EnemyManager* enemies = EnemyManager::Instance();
        RankManager* rank = RankManager::Instance();
        enemies->DestroyEnemies();
        enemies->CreateEnemies(kFieldOfRound[round - 1] - 1);
        for (int r = 1; r <= 3; ++r) stages->stageDict[r] = {TemplateRef{path}};
        if (round == 1) {
            LevelSelectPanel::Instance()->StartLevel();
        } else {
            // The earlier rounds are skipped: the counter is left as a finished line-up leaves it,
            // so that the stage is drawn as the next round's, with that round's field.
            stages->ResetStage();
            stages->DestroyStage();
            Frame();
            stages->currentStage = round - 1;
            rank->totalPlayers = kFieldOfRound[round - 1];
            LevelSelectPanel::Instance()->NextLevel();
        }
        result.started = RunUntil([&] { return stages->hasStarted; }, 15);
        if (!result.started) return result;
        StageObject* stage = stages->currentStageObject.Get();
        const bool elimination = stage && stage->isElimination;
        result.quota = elimination ? kEliminationQuota[round - 1] : kRaceQuota[round - 1];
        const double begin = engine().GetTime().time;
        result.ended = RunUntil(
            [&] {
                return elimination ? rank->eliminatedPlayers >= result.quota : rank->qualifiedPlayers >= result.quota;
            },
            limit);
        result.seconds = engine().GetTime().time - begin;
        result.qualified = rank->qualifiedPlayers;
        result.eliminated = rank->eliminatedPlayers;
        result.playerQualified = rank->isPlayerQualified;
        return result;
    }

    std::string bootError;

private:
    TempDir dir;
    std::unique_ptr<GameApp> app;
};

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
    auto& pools = StageManager::Instance()->stageDict;
    std::map<int, std::set<std::string>> names;
    for (auto& [round, pool] : pools)
        for (auto& ref : pool) {
            auto made = game.engine().Templates().Instantiate(ref.path);
            ASSERT_TRUE(made.Ok()) << made.Message();
            names[round].insert(made.Value()->GetComponent<StageObject>()->stageName);
            game.engine().GetScene().Destroy(*made.Value());
        }
    for (int round = 1; round <= 3; ++round) {
        bool listed = false;
        for (auto& ref : pools[round]) listed = listed || ref.path == course.path;
        const bool wanted = std::find(course.rounds.begin(), course.rounds.end(), round) != course.rounds.end();
        EXPECT_EQ(listed, wanted) << course.path << " in the pool of round " << round;
        if (round < 3 && names[round].count(course.name)) {
            std::set<std::string> others = names[round + 1];
            others.erase(course.name);
            EXPECT_FALSE(others.empty()) << "round " << round + 1 << " holds no stage other than " << course.name;
        }
    }
}

// One seeded round with the player standing still at the start: the bots fill the quota by
// themselves, well within the stage's timer, and the idle player neither qualifies nor (on a race)
// drops out.
TEST_P(CoursesB, BotsAloneFillTheQuotaWellWithinTheTimer) {
    const Course& course = GetParam();
    Game game(course.seed);
    ASSERT_EQ(game.bootError, "");
    RoundResult r = game.PlayIdleRound(course.path, course.playedRound, 200);
    ASSERT_TRUE(r.started) << "the count-down never released the field";
    EXPECT_TRUE(r.ended) << "after " << r.seconds << " s only " << r.qualified << " arrived and " << r.eliminated
                         << " dropped out, of a quota of " << r.quota;
    if (!course.isElimination) {
        EXPECT_FALSE(r.playerQualified) << "the idle player cannot reach the goal";
    }
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_LT(r.seconds, 0.85 * stage->stageTimer) << "the quota filled too close to the end of the timer";
}

INSTANTIATE_TEST_SUITE_P(Courses, CoursesB, ::testing::ValuesIn(Courses()), RowName);


}  // namespace
}  // namespace scramble::testing
