#pragma once
#include <functional>
#include <string>

#include "platform/sdk/AdRequest.h"

namespace scramble {

/// A banner made by AdNetwork::CreateBanner. It is on screen once it has loaded; there is no show
/// step. Frame thread only.
class BannerAd {
public:
    virtual ~BannerAd() = default;

    /// Starts loading; the outcome comes later, as the banner appearing or as onAdFailedToLoad.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Takes the banner off screen and forgets any load in flight; no event follows. Destroying
    /// twice does nothing more.
    virtual void Destroy() = 0;

    // Events, raised on the frame thread (while the frame drains its queue), once per occurrence.
    /// The player followed the banner and has come back to the game.
    std::function<void()> onAdClosed;
    /// A load failed; the message is the network's text, possibly empty.
    std::function<void(const std::string& message)> onAdFailedToLoad;
};

}  // namespace scramble
