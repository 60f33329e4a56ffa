#pragma once
// Banner, interstitials and the rewarded video, over the advertising SDK.
#include <string>

#include "shell/MonoManager.h"

namespace scramble {

class AdManager : public MonoManager<AdManager> {
public:
    // Authored: the ad network's identifiers, passed to the SDK unchanged.
    std::string appId;
    std::string adBannerId;
    /// Empty switches interstitials off.
    std::string adInterstialId;
    /// Empty switches rewarded videos off.
    std::string adRewardedId;

    // Live state.
    bool isShowingAds = false;

    void Start() override;
    void OnBannerShow();
    void OnBannerClose();
    void OnInterstitialShow();
    void OnInterstitialClose();
    void OnRewardShow();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
