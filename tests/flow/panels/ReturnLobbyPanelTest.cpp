// The return-to-lobby screen ends a lost game: one to three seconds later the line-up and the bots
// are gone and the statistics screen shows the round reached.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"

namespace scramble {
namespace {

class ReturnLobbyPanelTest : public testing::FlowGame, public ::testing::WithParamInterface<uint64_t> {
protected:
    uint64_t Seed() const override { return GetParam(); }
};

TEST_P(ReturnLobbyPanelTest, OneToThreeSecondsLaterTheStatisticsShowTheRoundReached) {
    EnterRound(2, kRace);
    StageManager* stages = StageManager::Instance();
    stages->rankingObject->Object().SetActive(true);
    ReturnLobbyPanel* panel = ReturnLobbyPanel::Instance();
    panel->Open();
    double opened = Now();
    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 4));
    EXPECT_GE(Now() - opened, 1.0);
    EXPECT_LE(Now() - opened, 3.0 + 2 * kFrame);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(stages->rankingObject->Object().ActiveSelf());
    EXPECT_TRUE(EnemyManager::Instance()->enemyList.empty());
    GameStatsPanel& statsPanel = *GameStatsPanel::Instance();
    EXPECT_TRUE(statsPanel.roundObject[1]->ActiveSelf());
    EXPECT_FALSE(statsPanel.roundObject[2]->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReturnLobbyPanelTest, ::testing::Values(1u, 5u, 9u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace scramble
