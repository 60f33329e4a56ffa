/*
 * Drives the costume store as a player would, by paging, buying, watching a video and playing,
 * then compares the panel, the player and the preference store. The panel tracks the costume on
 * display in index and currentKey, while the worn one is the player's costumeKey, so the two can
 * differ at any time. OpenAt brings a case to a chosen entry after closing the interstitial, and
 * GiveMoney sets the balance both in memory and in the store. One group forks the test and kills
 * the child during a save, then reads back what reached the disk.
 */
#include "costumes/CostumePanel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "costumes/CostumeManager.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/ServiceFixture.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Follows the cost whatever the lock state: even the free costume_1 reads "0" and then this tail.
const std::string kPriceTail = "<size=22>\nOr\nWatch Ad Video to unlock</size>";

class CostumePanelTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Runs after the base set-up, which provides prefs, and before the managers are fetched.
        // Values written any later would not show how a restarted game picks up its save.
        SavedGame();
        UseStore();
        player = PlayerManager::Instance();
        ads = AdManager::Instance();
        panel = CostumePanel::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(panel, nullptr);
        // The ads have loaded by the time a player reaches the store.
        Simulate(0.2f);
    }

    /// Opens the store, closes the interstitial it brings up as the player would, and pages forward
    /// to catalogue entry `target`.
    void OpenAt(int target) {
        panel->Open();
        Frame();
        // A presented ad suspends the game, so it has to go before the case carries on.
        sdk->OfflineAds().ClosePresented();
        // The loop below ends only for a target from 0 to 4, because OnNext wraps from 4 to 0 and
        // would circle past any other value for ever.
        Frame();
        while (panel->index != target) panel->OnNext();
    }
    /// What an earlier run left in the preference store, before this run's managers read it.
    virtual void SavedGame() {}
    bool IsLocked() const { return panel->lockImageObject->ActiveSelf(); }
    bool IsMarkedWorn() const { return panel->wornImageObject->ActiveSelf(); }
    // Null when the panel holds no model under the id. The lookup uses find because operator[]
    // would add an empty entry and upset the count of 5 checked further down.
    SceneObject* Shown(const std::string& id) {
        auto it = panel->costumeObjectDict.find(id);
        return it == panel->costumeObjectDict.end() ? nullptr : it->second.Get();
    }
    // Sets both copies, so that a case may check either one against the same starting amount.
    void GiveMoney(int amount) {
        player->money = amount;
        prefs->SetInt("Money", amount);
    }
    /// Lets the headless video play through to its reward and close.
    void WatchVideo() { Simulate(4.0f); }

    PlayerManager* player = nullptr;
    AdManager* ads = nullptr;
    CostumePanel* panel = nullptr;
};

TEST_F(CostumePanelTest, OpeningShowsTheWinsTheMoneyAndTheFirstCostumeAndAsksForAnInterstitial) {
    player->winCount = 4;
    GiveMoney(120);

    panel->Open();
    Frame();

    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(panel->winText->text, "4");
    EXPECT_EQ(panel->moneyText->text, "120");
    EXPECT_EQ(panel->currentKey, "costume_1");
    EXPECT_FALSE(IsLocked());
    EXPECT_EQ(sdk->OfflineAds().Presented(), PresentedAd::Interstitial);
}

// One press of a paging button: from is the entry open beforehand, and to, key, price and isLocked
// describe the entry shown afterwards. With five entries, next from 4 gives 0 and previous from 0
// gives 4.
struct PageCase {
    const char* name;
    int from;
    bool forward;
    int to;
    const char* key;
    const char* price;
    bool isLocked;
};

class CostumePagingTest : public CostumePanelTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(CostumePagingTest, PagingMovesOneEntryWrappingAtBothEnds) {
    const PageCase& page = GetParam();
    OpenAt(page.from);
    // A copy, since the press changes currentKey and the old key is needed to check that the
    // former model was hidden.
    std::string before = panel->currentKey;

    page.forward ? panel->OnNext() : panel->OnPrevious();

    EXPECT_EQ(panel->index, page.to);
    EXPECT_EQ(panel->currentKey, page.key);
    EXPECT_EQ(panel->costText->text, page.price + kPriceTail);
    EXPECT_EQ(IsLocked(), page.isLocked);
    ASSERT_NE(Shown(page.key), nullptr);
    EXPECT_TRUE(Shown(page.key)->ActiveSelf());
    EXPECT_FALSE(Shown(before)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CostumePagingTest,
    ::testing::Values(PageCase{"NextFromTheFirst", 0, true, 1, "costume_2", "0", false},
                      PageCase{"NextFromTheLastWrapsToTheFirst", 4, true, 0, "costume_1", "0", false},
                      PageCase{"PreviousFromTheFirstWrapsToTheLast", 0, false, 4, "costume_5", "400", true},
                      PageCase{"PreviousToAPricedOne", 4, false, 3, "costume_4", "250", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CostumePanelTest, EachCostumeIsMadeOnceUnderTheCostumeManagerWithItsPartsOnTheSelectLayer) {
    OpenAt(3);
    SceneObject* model = Shown("costume_4");
    ASSERT_NE(model, nullptr);
    int select = scene().LayerIndex("Select");

    EXPECT_EQ(model->transform.Parent(), &CostumeManager::Instance()->GetTransform());
    EXPECT_NEAR(model->transform.LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(model->layer, 0) << "the root keeps its own layer";
    // Hat is one level below the root and Brim two, so the layer has to reach the whole depth and
    // not just the direct children.
    Transform* hat = model->transform.Find("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->Object().layer, select);
    EXPECT_EQ(hat->Find("Brim")->Object().layer, select);

    // Paging round the whole catalogue shows the same instance again.
    for (int i = 0; i < 5; ++i) panel->OnNext();
    // Five presses from entry 3 visit 4, 0, 1, 2 and 3. The equal pointer shows that the second
    // visit reused the model instead of making another.
    EXPECT_EQ(Shown("costume_4"), model);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(panel->costumeObjectDict.size(), 5u);
}

TEST_F(CostumePanelTest, BuyingWithExactlyEnoughMoneyLeavesNoneAndSelectsAndUnlocksTheCostume) {
    // Exactly the price of costume_4, the boundary at which a strict "more than" test would refuse
    // the sale.
    GiveMoney(250);
    OpenAt(3);
    ASSERT_TRUE(IsLocked());

    panel->OnBuy();

    EXPECT_FALSE(IsLocked());
    EXPECT_EQ(player->money, 0);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(prefs->GetInt("Money", -1), 0);
    EXPECT_EQ(player->costumeKey, "costume_4");
    EXPECT_EQ(prefs->GetString("CostumeIndex", ""), "costume_4");
    EXPECT_EQ(prefs->GetInt("costume_4", 0), 1);
    EXPECT_EQ(panel->moneyText->text, "0");
}

// A purchase or a title cut short by a kill after any one of its writes: the saved game holds all of
// it or none of it, never the money without the costume or the prize without the win.
struct KillCase {
    const char* name;
    // Chooses the action the child runs: Champion when true, OnBuy when false.
    bool isTitle;
    int killAfterWrites;  // a count past the last write kills after the commit
};

class KilledMidSaveTest : public CostumePanelTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledMidSaveTest, TheSavedGameHoldsAllOfThePurchaseOrTitleOrNoneOfIt) {
    const KillCase& row = GetParam();
    GiveMoney(300);
    // Stored and in-memory wins start equal, so an unfinished title must read back as 2 and a
    // finished one as 3.
    prefs->SetInt("WinCount", 2);
    player->winCount = 2;
    OpenAt(3);  // costume_4, 250 coins
    ASSERT_TRUE(IsLocked());

    // The child gets its own copy of the game in memory but works on the same files, so it can die
    // in the middle of a save while the parent lives on to inspect the disk.
    pid_t child = fork();
    if (child == 0) {
        int writes = 0;
        // Counts the writes and kills on the chosen one. SIGKILL cannot be caught, so no
        // destructor or exit handler gets a chance to finish the save.
        prefs->SetWriteObserver([&](std::string_view) {
            if (++writes == row.killAfterWrites) kill(getpid(), SIGKILL);
        });
        if (row.isTitle)
            player->Champion();
        else
            panel->OnBuy();
        // Reached when the count was never met, as with 4 for a purchase of three writes: the
        // action has returned, so its commit is behind it. The kill also keeps the child from
        // running on into the parent's checks.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Any other ending means the child did not stop where the row says, and the stored values
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // A store opened afresh on the same path reads the save as the next run would, unlike prefs,
    // which was opened before the fork.
    PreferenceStore saved(data.Path());
    // A purchase makes three writes and a title two. Killing on the third purchase write gives 3 >
    // 3, false, so nothing may be saved; 4 > 3 means the commit went through, as does 3 > 2 for a
    // title.
    bool done = row.killAfterWrites > (row.isTitle ? 2 : 3);
    if (row.isTitle) {
        // A title pays 200, taking 300 to 500, and the win has to appear with it.
        EXPECT_EQ(saved.GetInt("Money", -1), done ? 500 : 300);
        EXPECT_EQ(saved.GetInt("WinCount", -1), done ? 3 : 2);
    } else {
        EXPECT_EQ(saved.GetInt("Money", -1), done ? 50 : 300);
        EXPECT_EQ(saved.GetInt("costume_4", 0), done ? 1 : 0);
        EXPECT_EQ(saved.GetString("CostumeIndex", "none"), done ? "costume_4" : "none");
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledMidSaveTest,
                         ::testing::Values(KillCase{"PurchaseAfterItsFirstWrite", false, 1},
                                           KillCase{"PurchaseAfterItsSecondWrite", false, 2},
                                           KillCase{"PurchaseAfterItsThirdWrite", false, 3},
                                           KillCase{"PurchaseAfterItsCommit", false, 4},
                                           KillCase{"TitleAfterItsFirstWrite", true, 1},
                                           KillCase{"TitleAfterItsCommit", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CostumePanelTest, BuyingAnUnlockedCostumeSelectsItForNothing) {
    GiveMoney(70);
    OpenAt(2);
    // costume_3 is unlocked from the start, so the press goes straight to selecting it.
    panel->OnBuy();
    EXPECT_EQ(player->costumeKey, "costume_3");
    EXPECT_EQ(player->money, 70);
}

TEST_F(CostumePanelTest, TooLittleMoneyOffersTheVideoWhichUnlocksWithoutChargingOrSelecting) {
    GiveMoney(100);
    OpenAt(3);

    // 100 is short of the 250 asked, so the press turns to the rewarded video, which is up a frame
    // later.
    panel->OnBuy();
    Frame();
    ASSERT_EQ(sdk->OfflineAds().Presented(), PresentedAd::RewardedVideo);
    WatchVideo();

    EXPECT_EQ(prefs->GetInt("costume_4", 0), 1);
    EXPECT_FALSE(IsLocked());
    EXPECT_EQ(player->money, 100);
    EXPECT_EQ(player->costumeKey, "costume_1");

    // The next press selects it.
    panel->OnBuy();
    EXPECT_EQ(player->costumeKey, "costume_4");
    EXPECT_EQ(player->money, 100);
}

TEST_F(CostumePanelTest, PagingOnBeforeTheRewardStillUnlocksThePricedCostume) {
    GiveMoney(0);
    OpenAt(3);
    panel->OnBuy();
    Frame();
    ASSERT_EQ(sdk->OfflineAds().Presented(), PresentedAd::RewardedVideo);

    // The page changes while the video is still up. The reward belongs to the costume priced at
    // the press, so paging must not count as asking a price.
    panel->OnNext();
    WatchVideo();

    EXPECT_EQ(prefs->GetInt("costume_4", 0), 1);
    EXPECT_EQ(prefs->GetInt("costume_5", 0), 0);
    EXPECT_EQ(panel->currentKey, "costume_5");
    EXPECT_TRUE(IsLocked()) << "the marker was not refreshed for the costume now shown";
    EXPECT_EQ(panel->costText->text, "400" + kPriceTail);
}

TEST_F(CostumePanelTest, WithNoVideoLoadedBuyingWithTooLittleMoneyDoesNothingVisible) {
    GiveMoney(10);
    OpenAt(3);
    panel->OnBuy();
    Frame();
    ASSERT_EQ(sdk->OfflineAds().Presented(), PresentedAd::RewardedVideo);
    // The next video fails to load.
    OfflineAdConfig config = sdk->OfflineAds().Config();
    config.isFailingLoads = true;
    // SetConfig takes a whole configuration, hence the copy with a single field changed.
    sdk->OfflineAds().SetConfig(config);
    WatchVideo();
    // Guards the premise: with a video still loaded, the press below would present it.
    ASSERT_FALSE(ads->rewardBasedVideo->IsLoaded());

    // The video just watched unlocked costume_4, and another press there would merely select it.
    // costume_5 is still locked and costs 400 against the 10 coins held.
    panel->OnNext();
    panel->OnBuy();
    Simulate(0.5f);

    EXPECT_EQ(sdk->OfflineAds().Presented(), PresentedAd::None);
    EXPECT_TRUE(IsLocked());
    EXPECT_EQ(player->money, 10);
    EXPECT_EQ(player->costumeKey, "costume_1");
}

// shown is the entry on display when Play is pressed, and selected the costume worn afterwards.
// With costume_2 chosen earlier, entry 3 is locked and leaves it on, while entry 2 is unlocked and
// replaces it with costume_3.
struct PlayCase {
    const char* name;
    int shown;
    const char* selected;
};

class CostumePlayTest : public CostumePanelTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(CostumePlayTest, PlayStartsTheGameAfterAMomentInTheUnlockedShownOrTheEarlierCostume) {
    const PlayCase& play = GetParam();
    OpenAt(1);
    panel->OnBuy();  // costume_2 is the earlier selection
    // Opened by hand so that the later check sees Play close it; a menu that was never open would
    // pass without that.
    MainMenuPanel::Instance()->Open();
    while (panel->index != play.shown) panel->OnNext();

    panel->OnPlay();
    Frame();
    EXPECT_TRUE(panel->IsActive()) << "the store closed before its 0.05 s";

    // Long enough to pass the 0.05 s delay, which the single frame above fell short of.
    Simulate(0.1f);
    EXPECT_EQ(player->costumeKey, play.selected);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(MainMenuPanel::Instance()->IsActive());
    EXPECT_TRUE(JoiningPanel::Instance()->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Plays, CostumePlayTest,
                         ::testing::Values(PlayCase{"LockedKeepsTheEarlierSelection", 3, "costume_2"},
                                           PlayCase{"UnlockedIsSelected", 2, "costume_3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CostumePanelTest, ReopeningShowsTheCostumeLastPagedToNotTheSelectedOne) {
    OpenAt(1);
    panel->OnBuy();  // select costume_2
    panel->OnNext();
    panel->OnNext();  // page on to costume_4
    panel->Close();

    panel->Open();

    // The panel keeps its index across Close. A new run has no such index and starts from the
    // stored selection, as the restart case shows.
    EXPECT_EQ(panel->index, 3);
    EXPECT_EQ(panel->currentKey, "costume_4");
    EXPECT_TRUE(IsLocked());
    EXPECT_TRUE(Shown("costume_4")->ActiveSelf());
    EXPECT_EQ(player->costumeKey, "costume_2");
}

TEST_F(CostumePanelTest, OnlyTheCostumeTheAvatarWearsIsMarkedWorn) {
    GiveMoney(250);
    OpenAt(0);
    EXPECT_TRUE(IsMarkedWorn()) << "costume_1 is worn from the start";
    panel->OnNext();
    // costume_2 is unlocked but not worn, so the mark cannot simply follow the lock state.
    EXPECT_FALSE(IsMarkedWorn());
    panel->OnBuy();  // selects the free costume_2
    // The mark changes within the press itself, with no paging or frame in between.
    EXPECT_TRUE(IsMarkedWorn());
    panel->OnNext();
    panel->OnNext();
    EXPECT_FALSE(IsMarkedWorn()) << "costume_4 is locked";
    panel->OnBuy();  // buys and wears costume_4
    EXPECT_TRUE(IsMarkedWorn());
    panel->OnPrevious();
    EXPECT_FALSE(IsMarkedWorn()) << "costume_3 is not worn";
}

// A player who bought a costume in an earlier run.
class CostumeStoreAfterRestartTest : public CostumePanelTest {
protected:
    // Both entries are needed: CostumeIndex names the worn costume, and the 1 under its own id
    // makes it unlocked.
    void SavedGame() override {
        prefs->SetString("CostumeIndex", "costume_4");
        prefs->SetInt("costume_4", 1);
    }
};

TEST_F(CostumeStoreAfterRestartTest, TheStoreOpensOnTheWornCostumeAndPlayKeepsItOn) {
    ASSERT_EQ(player->costumeKey, "costume_4");

    panel->Open();

    EXPECT_EQ(panel->index, 3);
    EXPECT_EQ(panel->currentKey, "costume_4");
    EXPECT_FALSE(IsLocked());
    EXPECT_TRUE(IsMarkedWorn());
    ASSERT_NE(Shown("costume_4"), nullptr);
    EXPECT_TRUE(Shown("costume_4")->ActiveSelf());
    // Play selects the shown costume when it is unlocked. Had the store opened on entry 0, this
    // press would have swapped the bought costume for costume_1.
    panel->OnPlay();
    Simulate(0.1f);
    EXPECT_EQ(player->costumeKey, "costume_4");
    EXPECT_EQ(prefs->GetString("CostumeIndex", ""), "costume_4");
}

TEST_F(CostumePanelTest, TheBackKeyClosesTheOpenStore) {
    panel->Open();
    Frame();
    // The interstitial that came with the store suspends the game; the player closes it first.
    ASSERT_TRUE(sdk->OfflineAds().IsPresenting());
    sdk->OfflineAds().ClosePresented();
    input->TapKey(Key::Escape);
    Frame();
    EXPECT_FALSE(panel->IsActive());
}

TEST_F(CostumePanelTest, TheLayoutsButtonsRunThePanelsActions) {
    OpenAt(0);
    // Clicks go through the Button components, which covers the layout's wiring as well as the
    // actions. The child names must match those in the layout.
    panel->GetTransform().Find("NextButton")->Object().GetComponent<Button>()->Click();
    EXPECT_EQ(panel->index, 1);
    panel->GetTransform().Find("PreviousButton")->Object().GetComponent<Button>()->Click();
    // The second press goes from 0 round to 4.
    panel->GetTransform().Find("PreviousButton")->Object().GetComponent<Button>()->Click();
    EXPECT_EQ(panel->index, 4);
    // The full price of costume_5, so the press buys it and does not bring up a video.
    GiveMoney(400);
    panel->GetTransform().Find("BuyButton")->Object().GetComponent<Button>()->Click();
    EXPECT_EQ(player->costumeKey, "costume_5");
    panel->GetTransform().Find("PlayButton")->Object().GetComponent<Button>()->Click();
    Simulate(0.1f);
    EXPECT_TRUE(JoiningPanel::Instance()->IsActive());
}

}  // namespace
}  // namespace scramble
