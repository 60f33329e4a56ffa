// Every stage-round of the shipped catalogue played headless through the real front end, as
// tools/sweep.py plays it, on a few seeds: nothing is decided before anyone can act, standing still
// does not win, and nobody falls off the course uncaught. The sweep checks the same over twenty seeds
// with the round lengths and the autopilot's chances besides; this keeps a course edit that breaks
// fairness from landing unnoticed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;
using nlohmann::json;

// The rules' figures, as the sweep has them.
constexpr double kEarliestResult = 3.0;
// Seeds the idle player stands through, and the autopilot's.
constexpr uint64_t kIdleSeeds[] = {1, 2};
constexpr uint64_t kAutoSeed = 1;

struct StageRound {
    std::string name;
    std::string file;
    int round = 0;
    bool isElimination = false;
};

// The catalogue read straight from the shipped templates: the cases must exist before any game boots.
std::vector<StageRound> Catalogue() {
    fs::path assets = GameApp::DefaultAssetsDir();
    std::vector<StageRound> rows;
    json manager = json::parse(std::ifstream(assets / "Managers" / "StageManager.json"));
    for (const json& component : manager["components"]) {
        if (component.value("type", "") != "StageManager") continue;
        for (const auto& [round, pool] : component["stageDict"].items()) {
            for (const json& path : pool) {
                std::string resource = path.get<std::string>();
                json stage = json::parse(std::ifstream(assets / (resource + ".json")));
                for (const json& c : stage["components"]) {
                    if (c.value("type", "") != "StageObject") continue;
                    rows.push_back({c.value("stageName", ""), resource.substr(resource.find('/') + 1),
                                    std::stoi(round), c.value("isElimination", false)});
                }
            }
        }
    }
    return rows;
}

// The round's line of the report of `scramble --headless --stage --round --seed --player`.
json PlayRound(const StageRound& row, const std::string& player, uint64_t seed, const fs::path& folder) {
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.player = player;
    options.stage = row.name;
    options.round = row.round;
    options.dataDir = folder / ("data-" + player + std::to_string(seed));
    options.reportFile = folder / ("report-" + player + std::to_string(seed) + ".jsonl");
    GameApp app(options);
    auto booted = app.Boot();
    EXPECT_TRUE(booted.Ok()) << booted.Message();
    if (!booted) return {};
    std::ostringstream out;
    HeadlessRunner runner(app, out);
    int status = runner.Run();
    EXPECT_EQ(status, 0) << out.str();
    std::ifstream in(options.reportFile);
    json round;
    for (std::string line; std::getline(in, line);)
        if (json j = json::parse(line); j["type"] == "round") round = j;
    EXPECT_FALSE(round.is_null()) << "no round line\n" << out.str();
    return round;
}

/// Rounds played through the front end, quietly, with their data and reports in a temp folder.
class HeadlessRounds : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    TempDir temp;
};

class FairRounds : public HeadlessRounds, public ::testing::WithParamInterface<StageRound> {};

std::string RowName(const StageRound& row) {
    return row.file + "_Round" + std::to_string(row.round);
}

TEST_P(FairRounds, NothingIsDecidedEarlyStandingStillDoesNotWinAndNobodyIsLost) {
    const StageRound& row = GetParam();
    std::vector<std::string> broken;
    int idlePasses = 0;
    std::vector<std::pair<std::string, uint64_t>> runs;
    for (uint64_t seed : kIdleSeeds) runs.push_back({"idle", seed});
    runs.push_back({"auto", kAutoSeed});
    for (const auto& [player, seed] : runs) {
        json round = PlayRound(row, player, seed, temp.Path());
        if (round.is_null()) return;
        std::string run = "; " + player + " player, seed " + std::to_string(seed) + ": " + round.dump();
        if (!round["first"].is_null() && round["first"].get<double>() < kEarliestResult)
            broken.push_back("decided before anyone could act" + run);
        if (round["lost"] != 0) broken.push_back("contestants fell past every catch volume" + run);
        if (player != "idle") continue;
        bool passed = round["player"] == "qualified" || round["player"] == "champion";
        idlePasses += passed;
        if (row.round == 3 && round["player"] == "champion")
            broken.push_back("standing still won the final" + run);
        else if (row.round < 3 && !row.isElimination && passed)
            broken.push_back("standing still qualified" + run);
    }
    if (row.isElimination && row.round < 3 && idlePasses * 2 > int(std::size(kIdleSeeds)))
        broken.push_back("standing still passed in most seeds");

    for (const std::string& what : broken) ADD_FAILURE() << what;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FairRounds, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<StageRound>& info) {
                             return RowName(info.param);
                         });

// Seeds in which the hidden path's tiles were found out of trail order: one found late in a row
// passed long ago became the newest, every bot went back to it, and the round ran for minutes.
struct JammedSeed {
    int round;
    uint64_t seed;
};

class HiddenPathRounds : public HeadlessRounds, public ::testing::WithParamInterface<JammedSeed> {};

TEST_P(HiddenPathRounds, BotsReachTheGoalWithinTheTimerWhenTilesAreFoundOutOfTrailOrder) {
    const JammedSeed& row = GetParam();
    const StageRound stage{"Guessing Floor", "GuessingFloor", row.round, false};
    double timer = 0;
    json file = json::parse(std::ifstream(GameApp::DefaultAssetsDir() / "Stages" / (stage.file + ".json")));
    for (const json& c : file["components"])
        if (c.value("type", "") == "StageObject") timer = c.value("stageTimer", 0.0);
    ASSERT_GT(timer, 0);

    json round = PlayRound(stage, "idle", row.seed, temp.Path());
    ASSERT_FALSE(round.is_null());

    EXPECT_EQ(round["qualified"], round["quota"]);
    EXPECT_LT(round["seconds"].get<double>(), timer) << round.dump();
}

INSTANTIATE_TEST_SUITE_P(GuessingFloor, HiddenPathRounds,
                         ::testing::Values(JammedSeed{2, 24}, JammedSeed{2, 58}),
                         [](const ::testing::TestParamInfo<JammedSeed>& info) {
                             return "Round" + std::to_string(info.param.round) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace scramble::testing
