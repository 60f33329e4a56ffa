/*
 * Keeps one banner, one interstitial and the shared rewarded video supplied with ads. Start runs
 * Initialize, which connects the rewarded video's handlers and then requests the first
 * interstitial and video; a banner is first requested by OnBannerShow. After that the close
 * handlers keep the cycle going, each requesting the next ad of its kind. The show calls only
 * display what has already loaded, and without an SDK the requests do nothing.
 */
#include "services/AdManager.h"

#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/Sdk.h"

namespace scramble {

namespace {

AdNetwork* Network() {
    Sdk* sdk = Sdk::Current();
    return sdk ? &sdk->Ads() : nullptr;
}

// SDK events may outlive the manager that subscribed (the rewarded video belongs to the network), so
// each handler holds the manager weakly and does nothing once it is gone.
template <class Handler>
auto Bind(AdManager* self, Handler handler) {
    // The returned callable accepts whatever arguments an event sends and passes them on, so one
    // helper serves both the plain handlers and FailedLoad with its message.
    return [manager = Ref<AdManager>(self), handler](auto&&... args) {
        if (AdManager* live = manager.Get()) (live->*handler)(args...);
    };
}

}  // namespace

void AdManager::Start() {
    StartSequence(Initialize());
}

// Only the banner and the interstitial are destroyed; the rewarded video is the network's object
// and stays.
void AdManager::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
}

Sequence AdManager::Initialize() {
    AdNetwork* network = Network();
    if (!network) {
        Log::Diag("ads", "no SDK in this run: ads are off");
        co_return;
    }
    network->Initialize(appId);
    rewardBasedVideo = &network->SharedRewardedVideo();
    // The handlers are attached before the first load, so that an early failure or event already
    // finds its receiver.
    rewardBasedVideo->onAdStarted = Bind(this, &AdManager::HandleRewardBasedVideoStarted);
    rewardBasedVideo->onAdRewarded = Bind(this, &AdManager::HandleRewardBasedVideoRewarded);
    rewardBasedVideo->onAdClosed = Bind(this, &AdManager::HandleRewardBasedVideoClosed);
    rewardBasedVideo->onAdFailedToLoad = Bind(this, &AdManager::FailedLoad);
    co_await Seconds{0.1f};
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdManager::OnBannerShow() {
    RequestBanner();
}

void AdManager::OnBannerClose() {
    // The handle stays: the next request destroys it once more, which the SDK allows.
    if (bannerView) bannerView->Destroy();
}

void AdManager::OnInterstitialShow() {
    if (adInterstialId.empty()) return;
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdManager::OnInterstitialClose() {
    if (interstitial) interstitial->Destroy();
}

void AdManager::OnRewardShow() {
    if (adRewardedId.empty()) return;
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdManager::RequestBanner() {
    AdNetwork* network = Network();
    if (!network) return;
    // The old banner is destroyed before its handle is replaced; afterwards the manager could no
    // longer reach it to take it down.
    if (bannerView) bannerView->Destroy();
    bannerView = network->CreateBanner(adBannerId, AdSize::Banner(), AdPosition::BottomLeft);
    bannerView->onAdClosed = Bind(this, &AdManager::HandleOnBannerClosed);
    bannerView->onAdFailedToLoad = Bind(this, &AdManager::FailedLoad);
    bannerView->LoadAd(AdRequest{});
}

void AdManager::RequestInterstitial() {
    AdNetwork* network = Network();
    if (!network) return;
    if (interstitial) interstitial->Destroy();
    // A new object is created for every request, so the handlers must be attached again each time,
    // and before LoadAd.
    interstitial = network->CreateInterstitial(adInterstialId);
    interstitial->onAdClosed = Bind(this, &AdManager::HandleOnInterstitialAdClosed);
    interstitial->onAdOpening = Bind(this, &AdManager::HandleOnInterstitialAdOpen);
    interstitial->onAdFailedToLoad = Bind(this, &AdManager::FailedLoad);
    interstitial->LoadAd(AdRequest{});
}

void AdManager::RequestRewardBasedVideo() {
    // The rewarded video is one reused object, so its handlers persist and the ad identifier goes
    // in with each load. Before Initialize has run, or without an SDK, the pointer is null and
    // nothing is requested.
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(AdRequest{}, adRewardedId);
}

// Shared by all three ad kinds. It only logs; no new load starts from here.
void AdManager::FailedLoad(const std::string& message) {
    Log::Write(message + " FAIL");
}

void AdManager::HandleOnBannerClosed() {
    RequestBanner();
}

void AdManager::HandleOnInterstitialAdOpen() {
    isShowingAds = true;
}

// A shown interstitial is used up, so the next one starts loading now to be ready for a later
// OnInterstitialShow.
void AdManager::HandleOnInterstitialAdClosed() {
    RequestInterstitial();
    isShowingAds = false;
}

void AdManager::HandleRewardBasedVideoStarted() {
    isShowingAds = true;
}

// The unlock comes first so that the store refreshes from the new state. isShowingAds is left
// alone, because the video stays open until its close event.
void AdManager::HandleRewardBasedVideoRewarded() {
    // The catalogue unlocks the costume whose price the store asked for last: the one on show when
    // the buy button was pressed, even if the player has paged on since.
    if (CostumeManager* costumes = CostumeManager::Instance()) costumes->UnlockCostume();
    if (CostumePanel* store = CostumePanel::Instance()) store->UpdateUnlock();
}

void AdManager::HandleRewardBasedVideoClosed() {
    RequestRewardBasedVideo();
    isShowingAds = false;
}

void AdManager::Register(ComponentRegistry& registry) {
    registry.Register<AdManager>("AdManager")
        .Field("appId", &AdManager::appId)
        .Field("adBannerId", &AdManager::adBannerId)
        .Field("adInterstialId", &AdManager::adInterstialId)
        .Field("adRewardedId", &AdManager::adRewardedId);
}

}  // namespace scramble
