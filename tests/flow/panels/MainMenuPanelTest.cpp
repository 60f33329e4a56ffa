// The main menu: wins and money, menu music, two buttons into the costume store, and the test switch
// that plays the title sequence instead.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"

namespace scramble {
namespace {

class MainMenuPanelTest : public testing::FlowGame {
protected:
    // Whether the store's opening runs twice shows by its interstitial.
    bool IsAdCapped() const override { return false; }
    MainMenuPanel& menu() { return *MainMenuPanel::Instance(); }
    Button* ButtonNamed(const std::string& name) { return ButtonIn(menu().Object(), name); }
    // Takes the panel as an argument because the menu and the store each have a "PlayButton", so
    // the name alone does not identify one. Returns the first match, or null when there is none.
    static Button* ButtonIn(SceneObject& panel, const std::string& name) {
        for (Button* b : panel.GetComponentsInChildren<Button>(true))
            if (b->Object().name == name) return b;
        return nullptr;
    }
    /// Runs until the interstitial the last opening showed has closed and the next one has loaded.
    bool InterstitialReady() {
        AdManager* ads = AdManager::Instance();
        return RunUntil(
            [ads] {
                return !Sdk::Current()->OfflineAds().IsPresenting() && ads->interstitial &&
                       ads->interstitial->IsLoaded();
            },
            20);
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
        // Closed on each pass, so the second button cannot pass on the store left open by the
        // first.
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
    // This opening plays the title instead of showing the menu and clears the switch as it does
    // so. That is what lets the later return from the statistics screen reach the ordinary menu.
    menu().Open();
    EXPECT_FALSE(menu().IsActive());
    EXPECT_FALSE(menu().isTest);
    EXPECT_EQ(player.winCount, wins + 1);
    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 5));
    GameStatsPanel::Instance()->OnContinue();
    EXPECT_TRUE(menu().IsActive());
    // The title adds one win each time it plays, so the unchanged count shows that continuing did
    // not start it again.
    EXPECT_EQ(player.winCount, wins + 1) << "no second title";
}

TEST_F(MainMenuPanelTest, PressesWhileTheStoresPlayIsPendingDoNothingAndTheFieldFillsOnce) {
    UseStageEverywhere(kRace);
    Button* menuPlay = ButtonNamed("PlayButton");
    menuPlay->Click();
    CostumePanel* store = CostumePanel::Instance();
    ASSERT_TRUE(store->IsActive());
    // Without a loaded interstitial, a second opening of the store would show no ad, and the check
    // after the presses would pass without proving anything.
    ASSERT_TRUE(InterstitialReady());
    Button* storePlay = ButtonIn(store->Object(), "PlayButton");
    ASSERT_NE(storePlay, nullptr);

    // Two presses of the store's play one frame apart, then one on the menu's beneath it.
    storePlay->Click();
    // A single frame keeps the next presses inside the store's short delay, when its play has been
    // accepted but the joining screen has not opened.
    Frame();
    ASSERT_FALSE(JoiningPanel::Instance()->IsActive()) << "still within the store's 0.05 s";
    storePlay->Click();
    menuPlay->Click();
    EXPECT_FALSE(Sdk::Current()->OfflineAds().IsPresenting())
        << "the menu's press ran the store's opening again";

    ASSERT_TRUE(RunUntil([] { return LevelSelectPanel::Instance()->IsActive(); }, 120));
    // Twenty-nine bots and the player make the field of 30; bots added by a second fill would
    // break the count.
    EXPECT_EQ(EnemyManager::Instance()->enemyList.size(), 29u);
    EXPECT_FALSE(store->isPlayPending);
}

TEST_F(MainMenuPanelTest, BackFromTheStoreTheMenuShowsTheMoneyLeftAfterAPurchase) {
    PlayerManager& player = *PlayerManager::Instance();
    player.money = 500;
    // Opened again so that the label picks up the 500 set just above; the later check then shows a
    // change from a known text.
    menu().Open();
    ASSERT_EQ(menu().moneyText->text, "500");
    ButtonNamed("CostumeButton")->Click();
    CostumePanel* store = CostumePanel::Instance();
    // Page on to the first costume that has a price and buy it.
    while (!store->lockImageObject->ActiveSelf()) store->OnNext();
    // Read before buying, while currentKey still names the costume on display.
    int cost = CostumeManager::Instance()->GetCostumeCost(store->currentKey);
    // The purchase has to be affordable, otherwise the balance checks below would say nothing
    // about the menu.
    ASSERT_LE(cost, 500);
    ButtonIn(store->Object(), "BuyButton")->Click();
    ASSERT_EQ(player.money, 500 - cost);

    ASSERT_NE(Input::Current(), nullptr);
    Input::Current()->TapKey(Key::Escape);
    // The tap is handled when the next frame runs, so the store is still open until then.
    Frame();

    EXPECT_FALSE(store->IsActive());
    // The menu stayed open beneath the store with "500" on its label. After a costume costing 200,
    // for instance, it must read "300", so returning has to refresh the text.
    EXPECT_EQ(menu().moneyText->text, std::to_string(500 - cost));
}

}  // namespace
}  // namespace scramble
