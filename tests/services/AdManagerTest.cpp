#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServiceFixture.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"

namespace scramble {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

class AdManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseStore();
    }
    /// The manager, initialised: its first frame, the tenth of a second, and the loads landing.
    AdManager* ReadyAds() {
        AdManager* ads = AdManager::Instance();
        Simulate(0.2f);
        return ads;
    }
    OfflineAdNetwork& Network() { return sdk->OfflineAds(); }
    CostumeManager& Costumes() { return *CostumeManager::Instance(); }
};

TEST_F(AdManagerTest, InitialisationLoadsTheInterstitialAndTheVideoATenthOfASecondAfterTheFirstFrame) {
    AdManager* ads = AdManager::Instance();
    EXPECT_EQ(ads->rewardBasedVideo, nullptr);
    Frame();
    ASSERT_NE(ads->rewardBasedVideo, nullptr);
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_FALSE(ads->rewardBasedVideo->IsLoaded());

    Simulate(0.2f);

    ASSERT_NE(ads->interstitial, nullptr);
    EXPECT_TRUE(ads->interstitial->IsLoaded());
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
    // Banners come only from the main menu.
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_FALSE(Network().IsBannerVisible());
}

TEST_F(AdManagerTest, OpeningTheMenuTwiceLeavesExactlyOneBanner) {
    AdManager* ads = ReadyAds();
    ads->OnBannerShow();
    Frame();
    std::shared_ptr<BannerAd> first = ads->bannerView;
    ads->OnBannerShow();
    Frame();
    ASSERT_NE(ads->bannerView, first);
    EXPECT_TRUE(Network().IsBannerVisible());
    EXPECT_EQ(Network().VisibleBannerSize().width, 320);
    EXPECT_EQ(Network().VisibleBannerSize().height, 50);

    // Closing the one banner leaves none: the first went when the second was requested.
    ads->OnBannerClose();
    EXPECT_FALSE(Network().IsBannerVisible());
}

TEST_F(AdManagerTest, ClosingABannerThatNeverExistedDoesNothing) {
    AdManager* ads = ReadyAds();
    ads->OnBannerClose();
    Frame();
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AdManagerTest, ABannerClosedInItsSdkIsReplacedAtOnce) {
    AdManager* ads = ReadyAds();
    ads->OnBannerShow();
    Frame();
    std::shared_ptr<BannerAd> first = ads->bannerView;

    Network().ClickBanner();
    Frame();
    Frame();

    EXPECT_NE(ads->bannerView, first);
    EXPECT_TRUE(Network().IsBannerVisible());
}

TEST_F(AdManagerTest, TwoMomentsInQuickSuccessionShowAtMostOneInterstitial) {
    AdManager* ads = ReadyAds();
    ads->OnInterstitialShow();
    ads->OnInterstitialShow();
    Frame();
    ASSERT_EQ(Network().Presented(), PresentedAd::Interstitial);
    EXPECT_TRUE(ads->isShowingAds);

    Network().ClosePresented();
    Frame();  // closed: the next interstitial is requested
    EXPECT_FALSE(ads->isShowingAds);
    ads->OnInterstitialShow();  // finds the next one still loading
    Simulate(1.0f);

    EXPECT_EQ(Network().Presented(), PresentedAd::None);
    ASSERT_NE(ads->interstitial, nullptr);
    EXPECT_TRUE(ads->interstitial->IsLoaded()) << "no new interstitial was requested after the close";
}

TEST_F(AdManagerTest, AHeadlessInterstitialClosesByItselfAndTheNextOneLoads) {
    AdManager* ads = ReadyAds();
    ads->OnInterstitialShow();
    Simulate(1.0f);
    EXPECT_TRUE(ads->isShowingAds);

    Simulate(3.0f);

    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(Network().Presented(), PresentedAd::None);
    EXPECT_TRUE(ads->interstitial->IsLoaded());
}

TEST_F(AdManagerTest, AnEmptyInterstitialIdSwitchesInterstitialsOff) {
    AdManager* ads = AdManager::Instance();
    ads->adInterstialId = "";
    Simulate(0.2f);
    ASSERT_NE(ads->interstitial, nullptr);
    EXPECT_TRUE(ads->interstitial->IsLoaded()) << "loads are still requested with the empty id";

    ads->OnInterstitialShow();
    Frame();

    EXPECT_EQ(Network().Presented(), PresentedAd::None);
}

class AdManagerAtTheWindowTest : public AdManagerTest {
protected:
    Sdk::Settings MakeSdkSettings() override {
        // The player closes the card; the close button waits for the count-down.
        Sdk::Settings settings = Sdk::Settings::Headless();
        settings.ads.autoCloseSeconds = 0;
        settings.ads.countdownSeconds = 5;
        return settings;
    }
};

TEST_F(AdManagerAtTheWindowTest, AVideoClosedBeforeItsRewardLeavesTheCostumeLockedAndLoadsTheNext) {
    AdManager* ads = ReadyAds();
    Costumes().GetCostumeCost("costume_4");
    ads->OnRewardShow();
    Frame();
    ASSERT_EQ(Network().Presented(), PresentedAd::RewardedVideo);
    EXPECT_TRUE(ads->isShowingAds);

    Simulate(2.0f);
    Network().ClosePresented();
    Frames(3);

    EXPECT_FALSE(Costumes().IsUnlock("costume_4"));
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
}

TEST_F(AdManagerAtTheWindowTest, AVideoWatchedToTheEndUnlocksThePricedCostumeAndRefreshesTheStore) {
    AdManager* ads = ReadyAds();
    Costumes().GetCostumeCost("costume_4");
    ads->OnRewardShow();
    Simulate(5.5f);
    Network().ClosePresented();
    Frames(3);

    EXPECT_TRUE(Costumes().IsUnlock("costume_4"));
    ASSERT_NE(CostumePanel::Existing(), nullptr);
    EXPECT_EQ(CostumePanel::Existing()->currentKey, "costume_1");
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
}

TEST_F(AdManagerTest, AnEmptyRewardedIdSwitchesVideosOff) {
    AdManager* ads = AdManager::Instance();
    ads->adRewardedId = "";
    Simulate(0.2f);
    ads->OnRewardShow();
    Frame();
    EXPECT_EQ(Network().Presented(), PresentedAd::None);
}

// ---------------------------------------------------------------------------------------------------
// Load failures

struct FailureCase {
    const char* name;
    const char* message;
    const char* line;
};

class AdFailureTest : public AdManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdFailureTest, EachFailedLoadWritesItsMessageFollowedByFail) {
    const FailureCase& failure = GetParam();
    OfflineAdConfig config = Network().Config();
    config.isFailingLoads = true;
    config.failMessage = failure.message;
    Network().SetConfig(config);

    AdManager* ads = ReadyAds();  // the interstitial and the video fail
    ads->OnBannerShow();          // and the banner
    Simulate(1.0f);

    EXPECT_EQ(Log::Lines(), (Lines(3, failure.line)));
    // Nothing is retried.
    Simulate(2.0f);
    EXPECT_EQ(Log::Lines().size(), 3u);
    EXPECT_FALSE(Network().IsBannerVisible());
}

INSTANTIATE_TEST_SUITE_P(Messages, AdFailureTest,
                         ::testing::Values(FailureCase{"WithAMessage", "No fill", "No fill FAIL"},
                                           FailureCase{"Empty", "", " FAIL"}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdManagerWithLatencyTest : public AdManagerTest {
protected:
    Sdk::Settings MakeSdkSettings() override {
        Sdk::Settings settings = Sdk::Settings::Headless();
        settings.ads.loadLatencySeconds = 0.05;
        settings.ads.isFailingLoads = true;
        settings.ads.failMessage = "timeout";
        return settings;
    }
};

TEST_F(AdManagerWithLatencyTest, EventsFromTheLoadingThreadReachTheGameOnlyWhenAFrameRuns) {
    AdManager* ads = AdManager::Instance();
    // Frames up to the one that starts the loads, and no further.
    for (int i = 0; i < 60 && !ads->interstitial; ++i) Frame();
    ASSERT_NE(ads->interstitial, nullptr);
    // The network's worker finishes the loads; their events wait in the frame's queue.
    for (auto start = std::chrono::steady_clock::now();
         engine->Queue().Pending() < 2 && std::chrono::steady_clock::now() - start < 10s;)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(engine->Queue().Pending(), 2u);
    EXPECT_TRUE(Log::Lines().empty());

    Frame();

    EXPECT_EQ(Log::Lines(), (Lines{"timeout FAIL", "timeout FAIL"}));
}

}  // namespace
}  // namespace scramble
