#pragma once
// Banner, interstitials and the rewarded video, over the advertising SDK.
//
// The screens call the show and close operations; loading, reloading after each close and logging
// failures stay in here. Every SDK event reaches the handlers on the frame thread (the SDK binding
// queues them), so the handlers may change game state and start new requests directly.
#include <memory>
#include <string>

#include "platform/sdk/BannerAd.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedVideoAd.h"
#include "platform/sequence/Sequence.h"
#include "shell/MonoManager.h"

namespace scramble {

class AdManager : public MonoManager<AdManager> {
public:
    // Authored: the ad network's identifiers, passed to the SDK unchanged.
    std::string appId = "ca-app-pub-3940256099942544~3347511713";
    std::string adBannerId = "ca-app-pub-3940256099942544/6300978111";
    /// Empty switches interstitials off.
    std::string adInterstialId = "ca-app-pub-3940256099942544/1033173712";
    /// Empty switches rewarded videos off.
    std::string adRewardedId = "ca-app-pub-3940256099942544/5224354917";

    // Live state.
    /// True from the moment an interstitial opens or a rewarded video starts until it closes.
    bool isShowingAds = false;
    /// The banner last created; kept after OnBannerClose destroys it.
    std::shared_ptr<BannerAd> bannerView;
    /// The interstitial last created.
    std::shared_ptr<InterstitialAd> interstitial;
    /// The SDK's one rewarded video, taken at initialisation; null before it.
    RewardedVideoAd* rewardBasedVideo = nullptr;

    /// Starts Initialize: the first frame after the manager's creation.
    void Start() override;
    void OnDestroy() override;
    /// The main menu opens: a new banner (the previous one is destroyed first).
    void OnBannerShow();
    /// The joining screen starts: destroys the banner, if any.
    void OnBannerClose();
    /// Shows the interstitial if one has loaded; nothing otherwise (no load starts here).
    void OnInterstitialShow();
    /// Destroys the interstitial, if any.
    void OnInterstitialClose();
    /// Shows the rewarded video if one has loaded; its reward unlocks the costume priced last.
    void OnRewardShow();

    static void Register(ComponentRegistry& registry);

private:
    Sequence Initialize();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();

    void FailedLoad(const std::string& message);
    void HandleOnBannerClosed();
    void HandleOnInterstitialAdOpen();
    void HandleOnInterstitialAdClosed();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
};

}  // namespace scramble
