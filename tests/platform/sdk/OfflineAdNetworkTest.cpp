#include "platform/sdk/OfflineAdNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Events = std::vector<std::string>;

void Record(BannerAd& ad, Events& events) {
    ad.onAdClosed = [&] { events.push_back("closed"); };
    ad.onAdFailedToLoad = [&](const std::string& message) { events.push_back("failed:" + message); };
}

void Record(InterstitialAd& ad, Events& events) {
    ad.onAdOpening = [&] { events.push_back("opening"); };
    ad.onAdClosed = [&] { events.push_back("closed"); };
    ad.onAdFailedToLoad = [&](const std::string& message) { events.push_back("failed:" + message); };
}

void Record(RewardedVideoAd& ad, Events& events) {
    ad.onAdStarted = [&] { events.push_back("started"); };
    ad.onAdRewarded = [&] { events.push_back("rewarded"); };
    ad.onAdClosed = [&] { events.push_back("closed"); };
    ad.onAdFailedToLoad = [&](const std::string& message) { events.push_back("failed:" + message); };
}

/// Loads land at the next drain and interstitials are not capped (the cap has tests of its own).
OfflineAdConfig Instant() {
    OfflineAdConfig config;
    config.loadLatencySeconds = 0;
    config.interstitialCapSeconds = 0;
    return config;
}

class AdTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }

    // Game time in steps that add up exactly, so a count-down ends on the step it should.
    void Play(OfflineAdNetwork& network, float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) network.Update(0.25f);
    }

    MainThreadQueue queue;
    Events events;
};

// ---------------------------------------------------------------------------------------------------
// Loading, for each of the three formats

struct Format {
    const char* name;
    /// Makes an ad of the format, records its events and starts a load; returns whether it is ready.
    std::function<std::function<bool()>(OfflineAdNetwork&, Events&)> load;
};

// Names the row in failure messages instead of dumping its bytes.
const Format kFormats[] = {
    {"Banner",
     [](OfflineAdNetwork& network, Events& events) -> std::function<bool()> {
         auto banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::BottomLeft);
         Record(*banner, events);
         banner->LoadAd(AdRequest{});
         return [&network, banner] { return network.IsBannerVisible(); };
     }},
    {"Interstitial",
     [](OfflineAdNetwork& network, Events& events) -> std::function<bool()> {
         auto interstitial = network.CreateInterstitial("interstitial-unit");
         Record(*interstitial, events);
         interstitial->LoadAd(AdRequest{});
         return [interstitial] { return interstitial->IsLoaded(); };
     }},
    {"RewardedVideo",
     [](OfflineAdNetwork& network, Events& events) -> std::function<bool()> {
         RewardedVideoAd& video = network.SharedRewardedVideo();
         Record(video, events);
         video.LoadAd(AdRequest{}, "rewarded-unit");
         return [&video] { return video.IsLoaded(); };
     }},
};

class AdLoad : public AdTest, public ::testing::WithParamInterface<Format> {};

TEST_P(AdLoad, LandsOnlyWhenTheFrameDrainsWhatTheWorkerPosted) {
    OfflineAdConfig config;
    config.loadLatencySeconds = 0.05;
    config.interstitialCapSeconds = 0;
    OfflineAdNetwork network(queue, config);
    auto isReady = GetParam().load(network, events);

    // The worker posts after the latency, but nothing changes until the frame drains.
    bool isPosted = false;
    for (auto start = Clock::now(); !isPosted && Clock::now() - start < 5s; std::this_thread::sleep_for(1ms))
        isPosted = queue.Pending() > 0;
    ASSERT_TRUE(isPosted) << "the load never completed";
    EXPECT_FALSE(isReady());

    queue.Drain();
    EXPECT_TRUE(isReady());
    EXPECT_TRUE(events.empty());
}

TEST_P(AdLoad, FailureRaisesItsMessageOnceAndLeavesNothingReady) {
    for (std::string message : {"No fill", ""}) {
        SCOPED_TRACE("message \"" + message + "\"");
        OfflineAdConfig config = Instant();
        config.isFailingLoads = true;
        config.failMessage = message;
        OfflineAdNetwork network(queue, config);
        events.clear();
        auto isReady = GetParam().load(network, events);

        queue.Drain();
        queue.Drain();

        EXPECT_EQ(events, Events{"failed:" + message});
        EXPECT_FALSE(isReady());
    }
}

INSTANTIATE_TEST_SUITE_P(Sdk, AdLoad, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Full-screen ads

TEST_F(AdTest, AShownInterstitialIsNoLongerLoadedAndItsClosedHandlerCanReplaceIt) {
    OfflineAdNetwork network(queue, Instant());
    RewardedVideoAd& video = network.SharedRewardedVideo();
    video.LoadAd(AdRequest{}, "rewarded-unit");
    std::shared_ptr<InterstitialAd> interstitial;
    // What the game does on close: throw the shown one away and load the next.
    std::function<void()> requestInterstitial = [&] {
        if (interstitial) interstitial->Destroy();
        interstitial = network.CreateInterstitial("interstitial-unit");
        Record(*interstitial, events);
        interstitial->onAdClosed = [&] {
            events.push_back("closed");
            requestInterstitial();
        };
        interstitial->LoadAd(AdRequest{});
    };
    requestInterstitial();
    queue.Drain();
    ASSERT_TRUE(interstitial->IsLoaded());

    // Shown: off the loaded list at once, on screen, opening raised at the next drain.
    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_EQ(network.Presented(), PresentedAd::Interstitial);
    EXPECT_TRUE(events.empty());
    queue.Drain();
    EXPECT_EQ(events, Events{"opening"});

    // A second moment shows nothing more, and the rewarded video cannot cover the card.
    interstitial->Show();
    video.Show();
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_EQ(network.Presented(), PresentedAd::Interstitial);

    Play(network, 2);
    EXPECT_FLOAT_EQ(network.CountdownRemaining(), 3);
    network.ClosePresented();
    EXPECT_FALSE(network.IsPresenting());
    auto shown = interstitial;
    queue.Drain();
    EXPECT_EQ(events, (Events{"opening", "closed"}));

    // The handler's replacement loads at the next drain; the old one is gone for good.
    EXPECT_NE(interstitial, shown);
    queue.Drain();
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_FALSE(shown->IsLoaded());
    EXPECT_EQ(events, (Events{"opening", "closed"}));
}

struct WatchCase {
    const char* name;
    float autoCloseSeconds;
    /// Game time before the close button is pressed (ignored when the card closes by itself).
    float watchedSeconds;
    Events events;
};

const WatchCase kWatches[] = {
    {"ClosedWhenTheCountdownEnds", 0, 5, {"started", "rewarded", "closed"}},
    {"ClosedJustBeforeTheCountdownEnds", 0, 4.75f, {"started", "closed"}},
    {"AutoClosedAfterTheCountdown", 6, 10, {"started", "rewarded", "closed"}},
    {"AutoClosedBeforeTheCountdown", 2, 10, {"started", "closed"}},
};

class RewardedWatch : public AdTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(RewardedWatch, PaysOutOnlyWhenWatchedThroughTheCountdown) {
    const WatchCase& row = GetParam();
    OfflineAdConfig config = Instant();
    config.countdownSeconds = 5;
    config.autoCloseSeconds = row.autoCloseSeconds;
    OfflineAdNetwork network(queue, config);
    RewardedVideoAd& video = network.SharedRewardedVideo();
    Record(video, events);
    video.LoadAd(AdRequest{}, "rewarded-unit");
    queue.Drain();

    video.Show();
    ASSERT_EQ(network.Presented(), PresentedAd::RewardedVideo);
    Play(network, row.watchedSeconds);
    network.ClosePresented();
    queue.Drain();
    queue.Drain();

    EXPECT_EQ(events, row.events);
    EXPECT_FALSE(network.IsPresenting());
    EXPECT_FALSE(video.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Sdk, RewardedWatch, ::testing::ValuesIn(kWatches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Banners, destruction and lifetime

TEST_F(AdTest, TheCapDeclinesInterstitialsForItsSecondsFromTheStartAndFromEachShowing) {
    OfflineAdConfig config = Instant();
    config.interstitialCapSeconds = 90;
    OfflineAdNetwork network(queue, config);
    auto interstitial = network.CreateInterstitial("interstitial-unit");
    Record(*interstitial, events);
    interstitial->LoadAd(AdRequest{});
    RewardedVideoAd& video = network.SharedRewardedVideo();
    video.LoadAd(AdRequest{}, "rewarded-unit");
    queue.Drain();

    // Early in the session the loaded interstitial is not ready, and showing it does nothing.
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Show();
    EXPECT_EQ(network.Presented(), PresentedAd::None);
    EXPECT_TRUE(video.IsLoaded()) << "the player's own video is never capped";
    Play(network, 89.75f);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_NEAR(network.InterstitialCapRemaining(), 0.25, 1e-6);
    Play(network, 0.25f);
    ASSERT_TRUE(interstitial->IsLoaded()) << "ready once the cap has run out";
    interstitial->Show();
    ASSERT_EQ(network.Presented(), PresentedAd::Interstitial);

    // The next one loads during the card, and waits ninety seconds from this showing.
    Play(network, 5);
    network.ClosePresented();
    auto next = network.CreateInterstitial("interstitial-unit");
    next->LoadAd(AdRequest{});
    queue.Drain();
    Play(network, 84.75f);
    EXPECT_FALSE(next->IsLoaded());
    Play(network, 0.25f);
    EXPECT_TRUE(next->IsLoaded());

    // 0 switches the cap off at once.
    network.ClosePresented();
    next->Show();
    network.ClosePresented();
    auto third = network.CreateInterstitial("interstitial-unit");
    third->LoadAd(AdRequest{});
    queue.Drain();
    EXPECT_FALSE(third->IsLoaded());
    network.SetConfig(Instant());
    EXPECT_TRUE(third->IsLoaded());
}

TEST_F(AdTest, ABannerIsOnScreenOnceLoadedAndComingBackFromItRaisesClosedOnce) {
    OfflineAdNetwork network(queue, Instant());
    auto banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::BottomLeft);
    Record(*banner, events);
    banner->LoadAd(AdRequest{});
    EXPECT_FALSE(network.IsBannerVisible());
    queue.Drain();

    ASSERT_TRUE(network.IsBannerVisible());
    EXPECT_EQ(network.VisibleBannerSize().width, 320);
    EXPECT_EQ(network.VisibleBannerSize().height, 50);
    EXPECT_EQ(network.VisibleBannerPosition(), AdPosition::BottomLeft);

    network.ClickBanner();
    queue.Drain();
    queue.Drain();
    EXPECT_EQ(events, Events{"closed"});
}

TEST_F(AdTest, DestroyingTwiceIsHarmlessAndSilencesTheAdForGood) {
    OfflineAdConfig config = Instant();
    OfflineAdNetwork network(queue, config);
    auto banner = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::BottomLeft);
    auto interstitial = network.CreateInterstitial("interstitial-unit");
    Record(*banner, events);
    Record(*interstitial, events);
    banner->LoadAd(AdRequest{});
    interstitial->LoadAd(AdRequest{});
    queue.Drain();
    interstitial->Show();

    // Both destroyed twice, the interstitial while on screen and its opening event still queued.
    banner->Destroy();
    interstitial->Destroy();
    banner->Destroy();
    interstitial->Destroy();
    network.ClickBanner();
    network.ClosePresented();
    queue.Drain();

    EXPECT_FALSE(network.IsBannerVisible());
    EXPECT_FALSE(network.IsPresenting());
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdTest, ALoadThatLandsAfterDestroyIsDropped) {
    OfflineAdConfig config = Instant();
    config.isFailingLoads = true;
    OfflineAdNetwork network(queue, config);
    auto failing = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::BottomLeft);
    Record(*failing, events);
    failing->LoadAd(AdRequest{});
    config.isFailingLoads = false;
    network.SetConfig(config);
    auto loading = network.CreateBanner("banner-unit", AdSize::Banner(), AdPosition::BottomLeft);
    loading->LoadAd(AdRequest{});

    failing->Destroy();
    loading->Destroy();
    queue.Drain();

    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(network.IsBannerVisible());
}

TEST_F(AdTest, TheNetworkGoesAwayWithoutWaitingForALoadAndItsAdsGoQuiet) {
    OfflineAdConfig config;
    config.loadLatencySeconds = 30;
    auto network = std::make_unique<OfflineAdNetwork>(queue, config);
    auto interstitial = network->CreateInterstitial("interstitial-unit");
    Record(*interstitial, events);
    interstitial->LoadAd(AdRequest{});

    // The bound only proves the worker did not sit out the 30 s latency.
    auto before = Clock::now();
    network.reset();
    EXPECT_LT(Clock::now() - before, 5s);

    interstitial->LoadAd(AdRequest{});
    interstitial->Show();
    interstitial->Destroy();
    queue.Drain();
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace scramble
