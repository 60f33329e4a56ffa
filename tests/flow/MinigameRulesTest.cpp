// The minigame rules table: every stage the game can draw plays by rules of its own kind, and a
// name outside the table plays as a plain course.
#include "flow/MinigameRules.h"

#include <gtest/gtest.h>

#include <set>

#include "app/GameApp.h"
#include "app/StageCatalogue.h"
#include "bots/EnemyObject.h"
#include "platform/core/Log.h"
#include "shell/Constants.h"

namespace scramble {
namespace {

using Plan = MinigameRules::Plan;

/// The plans that play an elimination stage: the player must stay on, not reach a goal.
bool PlaysAnElimination(Plan plan) {
    return plan == Plan::Arena || plan == Plan::HexFloor || plan == Plan::MatchFloor;
}

TEST(MinigameRules, EveryCatalogueStageHasAnEntryWhosePlanFitsTheStagesKind) {
    Log::SetEcho(false);
    AppOptions options;
    GameApp app(options);
    auto catalogue = app.LoadCatalogue();
    ASSERT_TRUE(catalogue.Ok()) << catalogue.Message();
    std::set<std::string> names;
    for (const StageEntry& entry : catalogue.Value().Entries()) {
        names.insert(entry.name);
        EXPECT_TRUE(MinigameRules::Knows(entry.name)) << entry.name << " has no row in the rules table";
        const MinigameRules& rules = MinigameRules::For(entry.name, entry.isElimination);
        EXPECT_EQ(PlaysAnElimination(rules.AutopilotPlan()), entry.isElimination) << entry.name;
        // A floor game is one where bots are led tile to tile: only those kinds.
        EXPECT_EQ(rules.IsFloorGame(),
                  rules.AutopilotPlan() == Plan::HiddenPath || rules.AutopilotPlan() == Plan::MatchFloor)
            << entry.name;
        // The table answers by name: the stage's own kind flag does not change a listed stage's rules.
        EXPECT_EQ(&MinigameRules::For(entry.name, !entry.isElimination), &rules) << entry.name;
    }
    // The catalogue draws every minigame.
    EXPECT_EQ(names.size(), Constants::MinigameNames().size());
    Log::SetEcho(true);
}

TEST(MinigameRules, EveryMinigameNameIsInTheTableAndAnyOtherNamePlaysAsAPlainCourse) {
    for (std::string_view name : Constants::MinigameNames()) EXPECT_TRUE(MinigameRules::Knows(name)) << name;
    // Names are compared exactly, as everywhere in the game.
    const std::string shouted = [] {
        std::string text(Constants::Minigame12Name);
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }();
    for (const std::string& other : {std::string("Test Course"), shouted, std::string()}) {
        EXPECT_FALSE(MinigameRules::Knows(other)) << other;
        const MinigameRules& race = MinigameRules::For(other, false);
        const MinigameRules& arena = MinigameRules::For(other, true);
        EXPECT_EQ(race.AutopilotPlan(), Plan::Race);
        EXPECT_EQ(arena.AutopilotPlan(), Plan::Arena);
        EXPECT_FALSE(race.IsFloorGame());
        EXPECT_FALSE(arena.IsFloorGame());
        EXPECT_EQ(race.ArrivalDistance(), EnemyObject::kArrival);
    }
}

}  // namespace
}  // namespace scramble
