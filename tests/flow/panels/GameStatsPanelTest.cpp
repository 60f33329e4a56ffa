// The statistics screen: the player's figures, one marker per round reached, the end mark of a lost
// game, and the way back to the main menu.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class GameStatsPanelTest : public testing::FlowGame {
protected:
    GameStatsPanel& stats() { return *GameStatsPanel::Instance(); }
    // Markers are indexed from zero, so marker k stands for round k + 1.
    bool MarkerShown(int k) { return stats().roundObject[size_t(k)]->ActiveSelf(); }
    // The end mark is the marker's first child, so this depends on the order of the children.
    // ActiveSelf reads the child's own flag, which can be set even while the marker around it is
    // hidden; that is why the end marks are checked separately from the markers.
    bool EndMarkShown(int k) {
        return stats().roundObject[size_t(k)]->transform.GetChild(0)->Object().ActiveSelf();
    }
};

struct MarkerCase {
    const char* name;
    int round;
    bool champion;
    int endMark;  // marker index with its end mark shown, or -1
};

class GameStatsMarkerTest : public GameStatsPanelTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(GameStatsMarkerTest, OneMarkerPerRoundReachedAndTheEndMarkOnTheLastUnlessChampion) {
    const MarkerCase& c = GetParam();
    // A previous game's screen leaves every marker and end mark shown.
    for (auto& marker : stats().roundObject) {
        // Starting with everything shown means Open has to hide what does not belong, and a screen
        // that only switches things on would fail.
        marker->SetActive(true);
        marker->transform.GetChild(0)->Object().SetActive(true);
    }
    // Set before Open, which is passed only the round. The LostFinal and Champion rows both open
    // with round 3 and differ in this flag alone.
    PlayerManager::Instance()->playerIsChampion = c.champion;
    stats().Open(c.round);
    EXPECT_TRUE(stats().IsActive());
    for (int k = 0; k < 3; ++k) {
        // For a game lost in round 2, markers 0 and 1 are shown, marker 2 is hidden and only
        // marker 1 has its end mark. The champion's -1 equals no index, so all three end marks
        // must be hidden.
        EXPECT_EQ(MarkerShown(k), k < c.round) << "marker " << k;
        EXPECT_EQ(EndMarkShown(k), k == c.endMark) << "end mark " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GameStatsMarkerTest,
                         ::testing::Values(MarkerCase{"LostRound1", 1, false, 0},
                                           MarkerCase{"LostRound2", 2, false, 1},
                                           MarkerCase{"LostFinal", 3, false, 2},
                                           MarkerCase{"Champion", 3, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStatsPanelTest, AfterALostFirstRoundTheScreenShowsTheCurrentFiguresAwardIncluded) {
    PlayerManager& player = *PlayerManager::Instance();
    // Read before the round, so the award can be measured as a difference.
    int money = player.money;
    EnterRound(1, kRace);
    // Twenty bots take every qualifying place of the first round while the player has not arrived,
    // which loses the game.
    BotsArrive(20);
    ASSERT_TRUE(RunUntil([&] { return stats().IsActive(); }, 20));
    EXPECT_EQ(player.money, money + 20);
    // The labels are compared with the player's values after the award, so a screen filled in
    // before the 20 was added would fail here.
    EXPECT_EQ(stats().moneyText->text, std::to_string(player.money));
    EXPECT_EQ(stats().winText->text, std::to_string(player.winCount));
    EXPECT_EQ(stats().levelText->text, std::to_string(player.level));
    EXPECT_FLOAT_EQ(stats().expImage->fillAmount, player.ExpPercent());
    EXPECT_TRUE(MarkerShown(0));
    EXPECT_TRUE(EndMarkShown(0));
    EXPECT_FALSE(MarkerShown(1));
}

TEST_F(GameStatsPanelTest, ContinueOpensTheMainMenuAndClosesTheScreen) {
    // The menu is already open after start-up, so without closing it the check below would pass
    // even if the button did nothing.
    MainMenuPanel::Instance()->Close();
    stats().Open(1);
    SceneObject* button = nullptr;
    for (auto* b : stats().Object().GetComponentsInChildren<Button>())
        if (b->Object().name == "ContinueButton") button = &b->Object();
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Click();
    EXPECT_TRUE(MainMenuPanel::Instance()->IsActive());
    EXPECT_FALSE(stats().IsActive());
}

}  // namespace
}  // namespace scramble
