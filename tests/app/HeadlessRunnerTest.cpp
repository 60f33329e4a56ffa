// Whole games played headless through the real front end: the menus pressed, the autopilot on the
// controls, the report written and read back as a program would.
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int status = -1;
    std::string printed;
    std::vector<json> lines;
};

// A round that has not ended after this long will not end (the courses end in well under that).
constexpr double kRoundLimit = 200;

// Boots and runs the game as `scramble --headless` would with these options.
Outcome Play(AppOptions options) {
    options.headless = true;
    Outcome run;
    GameApp app(options);
    auto booted = app.Boot();
    EXPECT_TRUE(booted.Ok()) << booted.Message();
    if (!booted) return run;
    std::ostringstream out;
    HeadlessRunner runner(app, out);
    runner.roundLimitSeconds = kRoundLimit;
    run.status = runner.Run();
    run.printed = out.str();
    if (!options.reportFile.empty()) {
        std::ifstream in(options.reportFile);
        for (std::string line; std::getline(in, line);) run.lines.push_back(json::parse(line));
    }
    return run;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    AppOptions Options(uint64_t seed) {
        AppOptions o;
        o.seed = seed;
        o.testing = true;
        o.dataDir = temp.Path() / "data";
        o.reportFile = temp.Path() / "report.jsonl";
        return o;
    }
    testing::TempDir temp;
};

// The shipped content with a catalogue of four courses that have long been finished, so that the run
// checks the flow and its report rather than whichever course is being built at the moment.
fs::path SettledContent(const fs::path& root) {
    fs::path assets = root / "assets";
    fs::copy(GameApp::DefaultAssetsDir(), assets, fs::copy_options::recursive);
    json manager = json::parse(std::ifstream(assets / "Managers" / "StageManager.json"));
    manager["components"][0]["stageDict"] = {
        {"1", {"Stages/MovingCourse", "Stages/AreaGone", "Stages/WobblyHeights"}},
        {"2", {"Stages/MovingCourse", "Stages/BlockStage", "Stages/WobblyHeights"}},
        {"3", {"Stages/AreaGone", "Stages/BlockStage"}},
    };
    std::ofstream(assets / "Managers" / "StageManager.json") << manager.dump(2);
    return assets;
}

TEST_F(HeadlessRun, GamesInARowKeepTheFieldSizesAndSaveExactlyTheAwards) {
    AppOptions options = Options(3);
    options.games = 2;
    options.assetsDir = SettledContent(temp.Path());
    Outcome run = Play(options);
    ASSERT_EQ(run.status, 0) << run.printed;

    int games = 0, previousRound = 0, gameAwards = 0, savedBefore = 0;
    json previous;
    for (const json& line : run.lines) {
        if (line["type"] == "round") {
            int round = line["round"];
            int field = line["field"];
            // Every game starts with the full field; a later round has its quota's field, or one more
            // when the player arrived after the race quota filled and still carries on.
            int quotaField = round == 1 ? 30 : round == 2 ? 20 : 10;
            EXPECT_TRUE(field == quotaField || (round > 1 && field == quotaField + 1)) << line;
            if (round > 1) {
                EXPECT_EQ(previous["player"], "qualified") << line;
                if (field == quotaField + 1) {
                    EXPECT_TRUE(previous["elimination"] == false &&
                                previous["qualified"] == previous["quota"])
                        << previous;
                }
            }
            if (round == 3 && line["player"] != "eliminated") {
                EXPECT_EQ(line["player"], "champion") << line;
            }
            EXPECT_EQ(round, previousRound + 1) << line;
            EXPECT_EQ(line["game"], games + 1) << line;
            EXPECT_GT(line["seconds"].get<double>(), 0) << line;
            bool isElimination = line["elimination"];
            EXPECT_LE(line[isElimination ? "eliminated" : "qualified"].get<int>(), line["quota"].get<int>())
                << line;
            previousRound = round;
            previous = line;
            gameAwards += line["money_awarded"].get<int>();
        } else {
            ASSERT_EQ(line["type"], "game");
            ++games;
            EXPECT_EQ(line["game"], games);
            EXPECT_EQ(line["round"], previousRound) << line;
            // A game ends with the player out, or with the title after the final.
            EXPECT_EQ(line["outcome"], previous["player"] == "champion" ? "champion" : "out") << line;
            if (previousRound < 3) {
                EXPECT_EQ(previous["player"], "eliminated") << line;
            }
            EXPECT_EQ(line["money_awarded"], gameAwards) << line;
            EXPECT_EQ(line["version"], BuildInfo::Version()) << line;
            // What the game saved is what it had plus what it paid, nothing more.
            EXPECT_EQ(line["money"].get<int>(), savedBefore + gameAwards) << line;
            savedBefore = line["money"];
            previousRound = 0;
            gameAwards = 0;
        }
    }
    EXPECT_EQ(games, 2);
    PreferenceStore saved(options.dataDir);
    EXPECT_EQ(saved.GetInt("Money", -1), savedBefore);
    EXPECT_NE(run.printed.find("summary: 2 games"), std::string::npos) << run.printed;
}

TEST_F(HeadlessRun, TrialPlaysOneStageAsTheRoundAskedWithThatRoundsField) {
    AppOptions options = Options(2);
    options.stage = "Area Gone";
    options.round = 2;
    Outcome run = Play(options);
    ASSERT_EQ(run.status, 0) << run.printed;
    ASSERT_EQ(run.lines.size(), 1u) << run.printed;
    const json& round = run.lines[0];
    EXPECT_EQ(round["type"], "round");
    EXPECT_EQ(round["round"], 2);
    EXPECT_EQ(round["stage"], "Area Gone");
    EXPECT_EQ(round["elimination"], true);
    EXPECT_EQ(round["field"], 20);
    EXPECT_EQ(round["quota"], 10);
    EXPECT_EQ(round["eliminated"], 10);
    // The award of round 2 alone: the trial skips round 1.
    EXPECT_EQ(round["money_awarded"], 50);
}

struct RefusedStage {
    const char* name;
    const char* stage;
    int round;
    const char* says;
};
const RefusedStage kRefusedStages[] = {
    {"UnknownName", "No Such Stage", 0, "no stage is named"},
    {"NotInTheRoundsPool", "Moving Course", 3, "not in the pool of round 3"},
};

class HeadlessRefusedStage : public HeadlessRun, public ::testing::WithParamInterface<RefusedStage> {};

TEST_P(HeadlessRefusedStage, EndsWithStatusTwoBeforeAnythingIsPlayed) {
    AppOptions options = Options(1);
    options.stage = GetParam().stage;
    options.round = GetParam().round;
    ::testing::internal::CaptureStderr();
    Outcome run = Play(options);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    EXPECT_EQ(run.printed, "");
    EXPECT_FALSE(fs::exists(options.reportFile));
}

INSTANTIATE_TEST_SUITE_P(, HeadlessRefusedStage, ::testing::ValuesIn(kRefusedStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRun, SecondsLimitStopsTheRunWithStatusZero) {
    AppOptions options = Options(1);
    options.seconds = 5;
    Outcome run = Play(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.printed.find("main menu: 0 wins, 0 coins"), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("summary: 0 games"), std::string::npos) << run.printed;
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
}  // namespace scramble
