/*
 * Boots the whole game headless and steps it at a fixed 60 frames a second, so a round runs on
 * game time rather than wall time. The constructor starts the game and records any failure in
 * `bootError`, which callers check before anything else. `PlayIdleRound` then works through the
 * shared stage, enemy and rank managers, using `RunUntil` to wait for the release and then for the
 * quota. `ExpectDrawnInItsRounds` needs only the booted engine's templates and plays nothing.
 */
#include "stages/CourseGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/StageCatalogue.h"
#include "bots/EnemyManager.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/LevelSelectPanel.h"
#include "platform/core/Log.h"

namespace scramble::testing {

CourseGame::CourseGame(uint64_t seed) {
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

bool CourseGame::RunUntil(const std::function<bool()>& done, double seconds) {
    // The extra frame makes up for the truncation: 15 seconds gives 899 after the cast, so 900
    // frames run. `done` is tested before each frame, so a condition that already holds costs
    // none.
    for (int i = int(seconds / kCourseFrame) + 1; i > 0; --i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

RoundResult CourseGame::PlayIdleRound(const std::string& path, int round, double limit, bool orRoundEnd) {
    RoundResult result;
    StageManager* stages = StageManager::Instance();
    EnemyManager* enemies = EnemyManager::Instance();
    RankManager* rank = RankManager::Instance();
    enemies->DestroyEnemies();
    // The idle player takes one place in the field, so round 2 with 20 contestants gets 19 bots.
    enemies->CreateEnemies(kFieldOfRound[round - 1] - 1);
    // With this stage as the sole entry in all three pools, whichever round is drawn can yield no
    // other.
    for (int r = 1; r <= 3; ++r) stages->stageDict[r] = {TemplateRef{path}};
    if (round == 1) {
        LevelSelectPanel::Instance()->StartLevel();
    } else {
        // Earlier rounds are skipped, not played: the counter is left as a finished line-up leaves
        // it, so that the stage is drawn as the next round's, with that round's field.
        stages->ResetStage();
        stages->DestroyStage();
        Frame();
        stages->currentStage = round - 1;
        rank->totalPlayers = kFieldOfRound[round - 1];
        LevelSelectPanel::Instance()->NextLevel();
    }
    result.started = RunUntil([&] { return stages->hasStarted; }, 15);
    // A field that was never released leaves the quota and counts at zero, so callers must check
    // `started` first.
    if (!result.started) return result;
    StageObject* stage = stages->currentStageObject.Get();
    const bool elimination = stage && stage->isElimination;
    result.quota = elimination ? kEliminationQuota[round - 1] : kRaceQuota[round - 1];
    const double begin = engine().GetTime().time;
    // The managers' live counts are read afresh on each call, since `RunUntil` calls this once per
    // frame.
    auto filled = [&] {
        return elimination ? rank->eliminatedPlayers >= result.quota : rank->qualifiedPlayers >= result.quota;
    };
    result.ended = RunUntil([&] { return filled() || (orRoundEnd && rank->isEndGame); }, limit);
    result.seconds = engine().GetTime().time - begin;
    // The round end zeroes the live counts; it keeps what the round ended with.
    result.qualified = rank->isEndGame ? rank->lastQualifiedPlayers : rank->qualifiedPlayers;
    result.eliminated = rank->isEndGame ? rank->lastEliminatedPlayers : rank->eliminatedPlayers;
    result.playerQualified = rank->isPlayerQualified;
    result.playerEliminated = rank->playerEliminated;
    return result;
}

void CourseGame::ExpectDrawnInItsRounds(const std::string& path, const std::string& name,
                                        const std::vector<int>& rounds) {
    // The catalogue as authored, read from the templates without building every course.
    auto catalogue = StageCatalogue::Load(engine().Templates());
    // A fatal assertion leaves just this function, so the calling test carries on after it.
    ASSERT_TRUE(catalogue.Ok()) << catalogue.Message();
    std::map<int, std::set<std::string>> names, paths;
    for (const StageEntry& entry : catalogue.Value().Entries()) {
        names[entry.round].insert(entry.name);
        paths[entry.round].insert(entry.path);
    }
    for (int round = 1; round <= 3; ++round) {
        bool listed = paths[round].count(path) > 0;
        bool wanted = std::find(rounds.begin(), rounds.end(), round) != rounds.end();
        EXPECT_EQ(listed, wanted) << path << " in the pool of round " << round;
        // Round 3 has no successor. Names are compared, not paths: if round 2 held just another
        // path with the same name, erasing it would empty the set and fail.
        if (round < 3 && names[round].count(name)) {
            std::set<std::string> others = names[round + 1];
            others.erase(name);
            EXPECT_FALSE(others.empty()) << "round " << round + 1 << " holds no stage other than " << name;
        }
    }
}

}  // namespace scramble::testing
