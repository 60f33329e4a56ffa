#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace scramble {
namespace {

class SdkTest : public testing::EngineFixture {
protected:
    Sdk& AddSdk(Sdk::Settings settings) { return engine->AddSystem(std::make_unique<Sdk>(*engine, settings)); }
};

TEST_F(SdkTest, IsTheCurrentEnginesSystem) {
    EXPECT_EQ(Sdk::Current(), nullptr);
    Sdk& sdk = AddSdk({});
    EXPECT_EQ(Sdk::Current(), &sdk);
}

TEST_F(SdkTest, AHeadlessAdClosesByItselfOnGameTimeAfterItsCountDownSoAVideoPaysOut) {
    Sdk& sdk = AddSdk(Sdk::Settings::Headless(3));
    RewardedVideoAd& video = sdk.Ads().SharedRewardedVideo();
    int rewards = 0, closes = 0;
    video.onAdRewarded = [&] { ++rewards; };
    video.onAdClosed = [&] { ++closes; };
    video.LoadAd(AdRequest{}, "unit");
    Frame();
    ASSERT_TRUE(video.IsLoaded());
    video.Show();

    Simulate(2.9f);
    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::RewardedVideo);
    Simulate(0.2f);
    Frame();

    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::None);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(SdkTest, APausedGameHoldsTheAdOnScreen) {
    Sdk& sdk = AddSdk(Sdk::Settings::Headless(1));
    auto ad = sdk.Ads().CreateInterstitial("unit");
    ad->LoadAd(AdRequest{});
    Frame();
    ad->Show();
    engine->GetTime().timeScale = 0;
    // Game time stands still, so step frames rather than simulate seconds of it.
    Frames(300);
    EXPECT_EQ(sdk.OfflineAds().Presented(), PresentedAd::Interstitial);
}

TEST_F(SdkTest, TheSocialSdkStartsFreshWithEachSystem) {
    {
        Sdk& sdk = AddSdk({});
        sdk.Social().Init(nullptr);
        Frame();
        sdk.Social().ActivateApp();
        ASSERT_EQ(sdk.OfflineSocial().ActivationCount(), 1);
    }
    engine.reset();
    engine = std::make_unique<Engine>(MakeConfig());
    Sdk& next = AddSdk({});
    EXPECT_FALSE(next.Social().IsInitialized());
    EXPECT_EQ(next.OfflineSocial().ActivationCount(), 0);
}

}  // namespace
}  // namespace scramble
