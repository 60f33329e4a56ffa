// The qualified notice hands over to the waiting panel after one second.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/RankManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/WaitingPanel.h"

namespace scramble {
namespace {

class QualifiedPanelTest : public testing::FlowGame {};

TEST_F(QualifiedPanelTest, TheNoticeClosesTheControlsAndAfterOneSecondGivesWayToTheWaitingPanel) {
    EnterRound(1, kRace);
    ASSERT_TRUE(ControlPanel::Instance()->IsActive());
    ASSERT_TRUE(RankPanel::Instance()->IsActive());
    QualifiedPanel::Instance()->Open();
    EXPECT_FALSE(ControlPanel::Instance()->IsActive());
    EXPECT_FALSE(RankPanel::Instance()->IsActive());
    Simulate(0.95f);
    EXPECT_TRUE(QualifiedPanel::Instance()->IsActive());
    EXPECT_FALSE(WaitingPanel::Instance()->IsActive());
    Simulate(0.1f);
    EXPECT_FALSE(QualifiedPanel::Instance()->IsActive());
    EXPECT_TRUE(WaitingPanel::Instance()->IsActive());
}

TEST_F(QualifiedPanelTest, TheWaitingPanelStaysUntilTheRoundEndClosesIt) {
    EnterRound(1, kRace);
    RankManager::Instance()->InGoal(true);
    QualifiedPanel::Instance()->Open();  // as the goal volume does for the player
    Simulate(3);
    EXPECT_TRUE(WaitingPanel::Instance()->IsActive());
    BotsArrive(19);
    EXPECT_FALSE(WaitingPanel::Instance()->IsActive());
}

TEST_F(QualifiedPanelTest, ANoticeOpenedAfterThePlayersArrivalEndedTheRoundLeavesNoWaitingPanel) {
    EnterRound(1, kRace);
    BotsArrive(19);
    RankManager::Instance()->InGoal(true);  // the last qualifying place ends the round at once
    ASSERT_TRUE(RankManager::Instance()->isEndGame);
    QualifiedPanel::Instance()->Open();  // the goal volume opens the notice after that
    Simulate(1.5f);
    EXPECT_FALSE(QualifiedPanel::Instance()->IsActive());
    EXPECT_FALSE(WaitingPanel::Instance()->IsActive());
}

}  // namespace
}  // namespace scramble
