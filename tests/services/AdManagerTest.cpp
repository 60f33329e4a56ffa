#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServiceFixture.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// Loads complete on the offline network's worker thread, as a device's SDK completes them on its own
// threads, and reach the manager only when a frame drains the queue. Between frames the tests give the
// worker a moment; waits are bounded by conditions, never by elapsed time.
class AdManagerTest : public testing::ServiceFixture {
protected:
    Sdk::Settings MakeSdkSettings() override {
        Sdk::Settings settings = Uncapped(Sdk::Settings::Headless());
        settings.ads.loadLatencySeconds = 0.01;
        return settings;
    }
    void SetUp() override {
        ServiceFixture::SetUp();
        UseStore();
    }

    /// Runs frames as the game does until `done` holds; the wall-clock guard only keeps a broken build
    /// from hanging the suite.
    template <class Condition>
    bool RunUntil(Condition done) {
        for (auto start = std::chrono::steady_clock::now();
             !done() && std::chrono::steady_clock::now() - start < 10s;) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    /// Runs frames for a while, long enough for any load still in flight to land.
    void RunAWhile() {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < 60ms;) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
    }
    /// The manager, initialised: its first frame, the tenth of a second, and both loads landed.
    AdManager* ReadyAds() {
        AdManager* ads = AdManager::Instance();
        EXPECT_TRUE(RunUntil([&] {
            return ads->interstitial && ads->interstitial->IsLoaded() && ads->rewardBasedVideo &&
                   ads->rewardBasedVideo->IsLoaded();
        }));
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

    Simulate(0.1f);
    ASSERT_NE(ads->interstitial, nullptr) << "no interstitial requested after a tenth of a second";

    EXPECT_TRUE(RunUntil([&] { return ads->interstitial->IsLoaded() && ads->rewardBasedVideo->IsLoaded(); }));
    // Banners come only from the main menu.
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_FALSE(Network().IsBannerVisible());
}

TEST_F(AdManagerTest, OpeningTheMenuTwiceLeavesExactlyOneBanner) {
    AdManager* ads = ReadyAds();
    ads->OnBannerShow();
    ASSERT_TRUE(RunUntil([&] { return Network().IsBannerVisible(); }));
    std::shared_ptr<BannerAd> first = ads->bannerView;

    ads->OnBannerShow();
    EXPECT_EQ(Network().VisibleBannerCount(), 0) << "the first banner was not destroyed before the next";
    ASSERT_TRUE(RunUntil([&] { return Network().IsBannerVisible(); }));

    EXPECT_NE(ads->bannerView, first);
    EXPECT_EQ(Network().VisibleBannerCount(), 1);
    EXPECT_EQ(Network().VisibleBannerSize().width, 320);
    EXPECT_EQ(Network().VisibleBannerSize().height, 50);
    EXPECT_EQ(Network().VisibleBannerPosition(), AdPosition::BottomLeft);

    // The joining screen closes the one banner, and none is left.
    ads->OnBannerClose();
    EXPECT_EQ(Network().VisibleBannerCount(), 0);
}

TEST_F(AdManagerTest, TwoOpeningsBeforeAnyBannerHasLoadedStillLeaveOne) {
    AdManager* ads = ReadyAds();
    ads->OnBannerShow();
    ads->OnBannerShow();

    ASSERT_TRUE(RunUntil([&] { return Network().IsBannerVisible(); }));
    RunAWhile();  // the first request's load, had it survived, would have landed by now

    EXPECT_EQ(Network().VisibleBannerCount(), 1);
}

TEST_F(AdManagerTest, ClosingABannerThatNeverExistedDoesNothing) {
    AdManager* ads = ReadyAds();
    ads->OnBannerClose();
    RunAWhile();
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AdManagerTest, ABannerClosedInItsSdkIsReplacedAtOnce) {
    AdManager* ads = ReadyAds();
    ads->OnBannerShow();
    ASSERT_TRUE(RunUntil([&] { return Network().IsBannerVisible(); }));
    std::shared_ptr<BannerAd> first = ads->bannerView;

    Network().ClickBanner();
    Frame();

    EXPECT_NE(ads->bannerView, first) << "no new banner requested when the old one closed";
    EXPECT_TRUE(RunUntil([&] { return Network().IsBannerVisible(); }));
    EXPECT_EQ(Network().VisibleBannerCount(), 1);
}

TEST_F(AdManagerTest, TwoMomentsInQuickSuccessionShowAtMostOneInterstitial) {
    AdManager* ads = ReadyAds();
    ads->OnInterstitialShow();
    ads->OnInterstitialShow();
    Frame();
    ASSERT_EQ(Network().Presented(), PresentedAd::Interstitial);
    EXPECT_TRUE(ads->isShowingAds);

    Network().ClosePresented();
    Frame();  // closed: the next interstitial is requested, and loads on the worker
    EXPECT_FALSE(ads->isShowingAds);
    ads->OnInterstitialShow();  // finds it still loading: a load lands only at a frame's drain

    ASSERT_TRUE(RunUntil([&] { return ads->interstitial->IsLoaded(); }))
        << "no new interstitial was requested after the close";
    EXPECT_EQ(Network().Presented(), PresentedAd::None);
    EXPECT_FALSE(ads->isShowingAds);
}

TEST_F(AdManagerTest, AHeadlessInterstitialClosesByItselfAndTheNextOneLoads) {
    AdManager* ads = ReadyAds();
    ads->OnInterstitialShow();
    Simulate(1.0f);
    EXPECT_TRUE(ads->isShowingAds);

    Simulate(2.5f);

    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_EQ(Network().Presented(), PresentedAd::None);
    EXPECT_TRUE(RunUntil([&] { return ads->interstitial->IsLoaded(); }));
}

TEST_F(AdManagerTest, AnEmptyInterstitialIdSwitchesInterstitialsOff) {
    AdManager* ads = AdManager::Instance();
    ads->adInterstialId = "";
    ASSERT_TRUE(RunUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }))
        << "loads are still requested with the empty id";

    ads->OnInterstitialShow();
    Frame();

    EXPECT_EQ(Network().Presented(), PresentedAd::None);
    EXPECT_FALSE(ads->isShowingAds);
}

TEST_F(AdManagerTest, AnEmptyRewardedIdSwitchesVideosOff) {
    AdManager* ads = AdManager::Instance();
    ads->adRewardedId = "";
    ASSERT_TRUE(RunUntil([&] { return ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(); }));
    ads->OnRewardShow();
    Frame();
    EXPECT_EQ(Network().Presented(), PresentedAd::None);
}

class AdManagerAtTheWindowTest : public AdManagerTest {
protected:
    Sdk::Settings MakeSdkSettings() override {
        // The player closes the card; the close button waits for the count-down.
        Sdk::Settings settings = AdManagerTest::MakeSdkSettings();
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
    Frame();

    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_TRUE(RunUntil([&] { return ads->rewardBasedVideo->IsLoaded(); }));
    EXPECT_FALSE(Costumes().IsUnlock("costume_4"));
}

TEST_F(AdManagerAtTheWindowTest, AVideoWatchedToTheEndUnlocksThePricedCostumeAndRefreshesTheStore) {
    AdManager* ads = ReadyAds();
    Costumes().GetCostumeCost("costume_4");
    ads->OnRewardShow();
    Simulate(5.5f);
    Network().ClosePresented();
    Frame();

    EXPECT_TRUE(Costumes().IsUnlock("costume_4"));
    ASSERT_NE(CostumePanel::Existing(), nullptr);
    EXPECT_EQ(CostumePanel::Existing()->currentKey, "costume_1");
    EXPECT_FALSE(ads->isShowingAds);
    EXPECT_TRUE(RunUntil([&] { return ads->rewardBasedVideo->IsLoaded(); }));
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

    AdManager* ads = AdManager::Instance();  // the interstitial and the video fail
    ASSERT_TRUE(RunUntil([&] { return Log::Lines().size() == 2; }));
    ads->OnBannerShow();  // and the banner
    ASSERT_TRUE(RunUntil([&] { return Log::Lines().size() == 3; }));

    EXPECT_EQ(Log::Lines(), (Lines(3, failure.line)));
    // Nothing is retried.
    RunAWhile();
    Simulate(2.0f);
    EXPECT_EQ(Log::Lines().size(), 3u);
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_FALSE(ads->interstitial->IsLoaded());
    EXPECT_FALSE(ads->rewardBasedVideo->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Messages, AdFailureTest,
                         ::testing::Values(FailureCase{"WithAMessage", "No fill", "No fill FAIL"},
                                           FailureCase{"Empty", "", " FAIL"}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdManagerWithLatencyTest : public AdManagerTest {
protected:
    Sdk::Settings MakeSdkSettings() override {
        Sdk::Settings settings = AdManagerTest::MakeSdkSettings();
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
