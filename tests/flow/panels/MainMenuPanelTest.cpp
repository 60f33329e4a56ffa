// The main menu: wins and money, menu music, two buttons into the costume store, and the test switch
// that plays the title sequence instead.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "costumes/CostumePanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "services/AudioManager.h"

namespace scramble {
namespace {

class MainMenuPanelTest : public testing::FlowGame {
protected:
    MainMenuPanel& menu() { return *MainMenuPanel::Instance(); }
    Button* ButtonNamed(const std::string& name) {
        for (Button* b : menu().Object().GetComponentsInChildren<Button>(true))
            if (b->Object().name == name) return b;
        return nullptr;
    }
};

TEST_F(MainMenuPanelTest, StartUpOpensTheMenuWithWinsMoneyAndItsMusic) {
    PlayerManager& player = *PlayerManager::Instance();
    EXPECT_TRUE(menu().IsActive());
    EXPECT_EQ(menu().winText->text, std::to_string(player.winCount));
    EXPECT_EQ(menu().moneyText->text, std::to_string(player.money));
    AudioSource& source = *AudioManager::Instance()->audioSource;
    EXPECT_EQ(source.clip.id, "main");
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(MainMenuPanelTest, ThePlayAndCostumeButtonsBothOpenTheStoreAboveTheMenu) {
    for (const char* name : {"PlayButton", "CostumeButton"}) {
        CostumePanel::Instance()->Close();
        Button* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        button->Click();
        EXPECT_TRUE(CostumePanel::Instance()->IsActive()) << name;
        EXPECT_TRUE(menu().IsActive()) << name;
    }
}

TEST_F(MainMenuPanelTest, TheTestSwitchPlaysTheTitleOnceAndContinuingShowsTheOrdinaryMenu) {
    PlayerManager& player = *PlayerManager::Instance();
    int wins = player.winCount;
    menu().isTest = true;
    menu().Open();
    EXPECT_FALSE(menu().IsActive());
    EXPECT_FALSE(menu().isTest);
    EXPECT_EQ(player.winCount, wins + 1);
    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 5));
    GameStatsPanel::Instance()->OnContinue();
    EXPECT_TRUE(menu().IsActive());
    EXPECT_EQ(player.winCount, wins + 1) << "no second title";
}

}  // namespace
}  // namespace scramble
