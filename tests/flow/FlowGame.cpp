/*
 * Boots a whole headless game for the round-flow tests and steps it by hand. SetUp copies the
 * default assets, adds small generated stages, then boots and starts the app. A test enters a
 * round through EnterRound, which fixes the stage and the field size and waits for the count-down,
 * then reports arrivals or drop-outs with BotsArrive and BotsDropOut. Frames, Simulate and
 * RunUntil move the game on in steps of kFrame.
 */
#include "FlowGame.h"

#include <filesystem>
#include <fstream>

#include "bots/EnemyManager.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"

namespace scramble::testing {

namespace {
// Describes a bare floor with one trigger checkpoint. firstCheckpointObject refers to the child by
// name, so "Start" must stay the same in both places. The name is inserted unescaped and must hold
// no quotes or backslashes.
std::string StageJson(const std::string& name, int timer, bool elimination) {
    return R"({
  "name": "TestStage",
  "components": [{"type": "StageObject", "stageName": ")" +
           name + R"(", "stageSprite": "Stages/)" + name + R"(", "stageTimer": )" + std::to_string(timer) +
           R"(, "isElimination": )" + (elimination ? "true" : "false") +
           R"(, "firstCheckpointObject": "Start"}],
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [80, 1, 80], "components": [{"type": "BoxCollider"}]},
    {"name": "Start", "position": [0, 0.5, 0], "scale": [12, 1, 12],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CheckpointObject"}]}
  ]
})";
}

// Creates the missing folders first, as ofstream does not, and replaces a file already at that
// path.
void Write(const std::filesystem::path& root, const std::string& rel, const std::string& text) {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Players in rounds 1 to 3 with the human included, so EnterRound creates 29, 19 or 9 bots.
constexpr int kFieldOfRound[] = {30, 20, 10};
}  // namespace

void FlowGame::SetUp() {
    Log::SetEcho(false);
    Log::Clear();
    auto assets = dir.Path() / "assets";
    // Working on a copy leaves the shipped assets untouched. It comes before the writes, so a
    // generated stage wins over a copied file of the same path.
    std::filesystem::copy(GameApp::DefaultAssetsDir(), assets, std::filesystem::copy_options::recursive);
    Write(assets, std::string(kRace) + ".json", StageJson("Wobbly Heights", -1, false));
    Write(assets, std::string(kRaceTwin) + ".json", StageJson("Wobbly Heights", -1, false));
    Write(assets, std::string(kOtherRace) + ".json", StageJson("Gate Crash", -1, false));
    Write(assets, std::string(kTimedRace) + ".json", StageJson("Sprinting Doors", 60, false));
    Write(assets, std::string(kZeroTimer) + ".json", StageJson("Door Jump", 0, false));
    Write(assets, std::string(kElimination) + ".json", StageJson("Fall-In-Hex", -1, true));
    Write(assets, std::string(kFiller) + ".json", StageJson("Block Stage", -1, false));

    AppOptions options;
    options.headless = true;
    options.seed = Seed();
    options.assetsDir = assets;
    options.dataDir = dir.Path() / "data";
    if (!IsAdCapped()) options.adCapSeconds = 0;
    app = std::make_unique<GameApp>(options);
    auto booted = app->Boot();
    ASSERT_TRUE(booted.Ok()) << booted.Message();
    auto started = app->StartGame();
    ASSERT_TRUE(started.Ok()) << started.Message();
    // The game manager opens the main menu at its start step, in the first frame.
    Frame();
}

void FlowGame::TearDown() {
    app.reset();
}

void FlowGame::Frame() {
    engine().Frame(kFrame);
}

void FlowGame::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void FlowGame::Simulate(float seconds) {
    engine().Simulate(seconds, kFrame);
}

bool FlowGame::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    // The extra frame makes up for the fraction lost in the conversion to int.
    int frames = int(limitSeconds / kFrame) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    // Checked once more, so a condition met by the very last frame still counts.
    return done();
}

double FlowGame::Now() {
    return engine().GetTime().time;
}

void FlowGame::UseStageEverywhere(const std::string& path) {
    auto& pools = StageManager::Instance()->stageDict;
    // A pool of one leaves the round no other stage to draw.
    for (int round = 1; round <= 3; ++round) pools[round] = {TemplateRef{path}};
}

void FlowGame::EnterRound(int round, const std::string& path) {
    StageManager* stages = StageManager::Instance();
    EnemyManager* enemies = EnemyManager::Instance();
    enemies->DestroyEnemies();
    enemies->CreateEnemies(kFieldOfRound[round - 1] - 1);
    if (round == 1) {
        UseStageEverywhere(path);
        LevelSelectPanel::Instance()->StartLevel();
    } else {
        stages->stageDict[1] = {TemplateRef{kFiller}};
        stages->stageDict[round] = {TemplateRef{path}};
        stages->ResetStage();
        stages->DestroyStage();
        Frame();
        // NextLevel advances from currentStage, so it is set one short: for round 2 it is 1, with
        // 20 players. Both are written after the reset, which therefore cannot overwrite them.
        stages->currentStage = round - 1;
        RankManager::Instance()->totalPlayers = kFieldOfRound[round - 1];
        LevelSelectPanel::Instance()->NextLevel();
    }
    ASSERT_TRUE(RunUntil([&] { return stages->hasStarted; }, 12))
        << "the count-down never released the field";
}

void FlowGame::BotsArrive(int count) {
    for (int i = 0; i < count; ++i) {
        // No bot moves: the ranking is simply told of an arrival that is not the player's, and the
        // panel is refreshed after the count has changed.
        RankManager::Instance()->InGoal(false);
        RankPanel::Instance()->RankUpdate();
    }
}

void FlowGame::BotsDropOut(int count) {
    for (int i = 0; i < count; ++i) {
        RankManager::Instance()->InEliminate(false);
        RankPanel::Instance()->EliminateUpdate();
    }
}

}  // namespace scramble::testing
