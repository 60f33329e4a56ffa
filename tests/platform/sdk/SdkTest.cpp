/*
 * Drives the Sdk system through engine frames to check what it ties together: lookup of the
 * current instance, offline ads that close on a count-down, suspension of the game under a
 * full-screen ad, and a social SDK that starts fresh. A test adds the system with chosen settings,
 * asks for ads through Ads(), steps frames, then reads the outcome from OfflineAds() or from
 * counters its callbacks raise.
 */
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class SdkTest : public testing::EngineFixture {
protected:
    // The engine takes ownership, so the returned reference is good for as long as that engine
    // lives.
    Sdk& AddSdk(Sdk::Settings settings) {
        return engine->AddSystem(std::make_unique<Sdk>(*engine, settings));
    }
};

TEST_F(SdkTest, IsTheCurrentEnginesSystem) {
    EXPECT_EQ(Sdk::Current(), nullptr);
    Sdk& sdk = AddSdk({});
    EXPECT_EQ(Sdk::Current(), &sdk);
}

TEST_F(SdkTest, AHeadlessAdClosesByItselfAfterItsCountDownSoAVideoPaysOut) {
    Sdk& sdk = AddSdk(Sdk::Settings::Headless(3));
    RewardedVideoAd& video = sdk.Ads().SharedRewardedVideo();
    int rewards = 0, closes = 0;
    video.onAdRewarded = [&] { ++rewards; };
    video.onAdClosed = [&] { ++closes; };
    video.LoadAd(AdRequest{}, "unit");
    Frame();
    ASSERT_TRUE(video.IsLoaded());
    video.Show();

    // After 2.9 s the three-second card is still up; 0.2 s more makes 3.1 s, past its end. The
    // extra frame leaves room for callbacks that arrive one frame later.
    Simulate(2.9f);
    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::RewardedVideo);
    Simulate(0.2f);
    Frame();

    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::None);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
}

// Counts the frames the game's own code runs in.
class Ticker : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

struct CardCase {
    const char* name;
    PresentedAd kind;
};

// Joins the engine fixture with a parameter, so one test body runs for both kinds of card.
class SdkCardTest : public SdkTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SdkCardTest, AFullScreenAdSuspendsTheGameUntilItClosesAndTheGameGoesOnWhereItWas) {
    Sdk::Settings settings = Sdk::Settings::Headless(2);
    settings.ads.interstitialCapSeconds = 0;
    Sdk& sdk = AddSdk(settings);
    auto interstitial = sdk.Ads().CreateInterstitial("unit");
    RewardedVideoAd& video = sdk.Ads().SharedRewardedVideo();
    interstitial->LoadAd(AdRequest{});
    video.LoadAd(AdRequest{}, "unit");
    Ticker& ticker = scene().CreateObject("ticker").AddComponent<Ticker>();
    bool isCalled = false;
    // Due after half a second of game time: about 0.25 s pass before the card, none under it, then
    // 0.2 s brings the total to about 0.45 s and the last 0.1 s to about 0.55 s.
    engine->GetTweens().DelayedCall(0.5f, [&] { isCalled = true; });
    Frame();
    ASSERT_TRUE(interstitial->IsLoaded() && video.IsLoaded());
    Simulate(0.25f);

    // The card comes up from the middle of a frame, as the game shows it from its own code.
    if (GetParam().kind == PresentedAd::Interstitial)
        interstitial->Show();
    else
        video.Show();
    EXPECT_TRUE(engine->IsGameSuspended()) << "the card suspends the game at once";
    // Both values are read once the card is up, so a later difference must have arisen under it.
    double gameTime = engine->GetTime().time;
    int updates = ticker.updates;
    // A pause of the game's own under the card changes nothing about when the card goes.
    engine->GetTime().timeScale = 0;
    Frames(int(1.9f / kFrame));
    EXPECT_EQ(sdk.OfflineAds().Presented(), GetParam().kind);
    EXPECT_DOUBLE_EQ(engine->GetTime().time, gameTime) << "game time stands still under the card";
    EXPECT_EQ(engine->GetTime().deltaTime, 0.0f);
    EXPECT_EQ(ticker.updates, updates) << "no game code runs under the card";
    EXPECT_FALSE(isCalled);

    // The card runs on real time: it closes after its two seconds whatever the game's time scale.
    Frames(int(0.2f / kFrame));
    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::None);
    EXPECT_FALSE(engine->IsGameSuspended());
    engine->GetTime().timeScale = 1;
    Simulate(0.2f);
    EXPECT_GT(ticker.updates, updates);
    EXPECT_FALSE(isCalled) << "the delayed call still has its last quarter of a second to wait";
    Simulate(0.1f);
    EXPECT_TRUE(isCalled);
}

INSTANTIATE_TEST_SUITE_P(Cards, SdkCardTest,
                         ::testing::Values(CardCase{"Interstitial", PresentedAd::Interstitial},
                                           CardCase{"RewardedVideo", PresentedAd::RewardedVideo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkTest, TheSocialSdkStartsFreshWithEachSystem) {
    {
        Sdk& sdk = AddSdk({});
        sdk.Social().Init(nullptr);
        Frame();
        sdk.Social().ActivateApp();
        ASSERT_EQ(sdk.OfflineSocial().ActivationCount(), 1);
    }
    // The old engine goes before the next is made, so the two never exist together. The sdk
    // reference into it is already out of scope.
    engine.reset();
    engine = std::make_unique<Engine>(MakeConfig());
    Sdk& next = AddSdk({});
    EXPECT_FALSE(next.Social().IsInitialized());
    EXPECT_EQ(next.OfflineSocial().ActivationCount(), 0);
}

}  // namespace
}  // namespace scramble
