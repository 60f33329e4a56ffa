#pragma once
#include <functional>
#include <string>

#include "platform/sdk/AdRequest.h"

namespace scramble {

/// The network's single rewarded video (AdNetwork::SharedRewardedVideo), reloaded after each showing.
/// Frame thread only.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;

    /// Starts loading a video of `adUnitId`; success shows as IsLoaded, failure as onAdFailedToLoad.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    /// True once a load has completed, false again once the video has been shown.
    virtual bool IsLoaded() const = 0;
    /// Puts the loaded video on screen; does nothing when none is loaded or another ad is on screen.
    virtual void Show() = 0;

    // Events, raised on the frame thread (while the frame drains its queue), once per occurrence.
    // A showing raises onAdStarted, then, if the player watched to the end, onAdRewarded, then
    // onAdClosed.
    std::function<void()> onAdStarted;
    /// The player earned the reward. The network's reward type and amount are not used by the game.
    std::function<void()> onAdRewarded;
    std::function<void()> onAdClosed;
    /// A load failed; the message is the network's text, possibly empty.
    std::function<void(const std::string& message)> onAdFailedToLoad;
};

}  // namespace scramble
