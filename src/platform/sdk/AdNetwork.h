#pragma once
// The advertising SDK as the game uses it: banners, interstitials and one shared rewarded video.
// The desktop build has no ad network, so OfflineAdNetwork stands in; a real SDK's binding would
// implement this interface and hand its events to the frame thread the same way.
#include <memory>
#include <string>

#include "platform/sdk/AdPosition.h"
#include "platform/sdk/AdSize.h"
#include "platform/sdk/BannerAd.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedVideoAd.h"

namespace scramble {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Prepares the network for the application `appId`; nothing waits for it to finish.
    virtual void Initialize(const std::string& appId) = 0;
    /// The one rewarded-video object of the run: the same object every call, valid while the network is.
    virtual RewardedVideoAd& SharedRewardedVideo() = 0;
    /// A new, unloaded banner of `adUnitId`.
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
    /// A new, unloaded interstitial of `adUnitId`.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace scramble
