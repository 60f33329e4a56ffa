#pragma once
#include <functional>
#include <string>

#include "platform/sdk/AdRequest.h"

namespace scramble {

/// A full-screen ad made by AdNetwork::CreateInterstitial; it shows once per load. Frame thread only.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    /// Starts loading; success shows as IsLoaded, failure as onAdFailedToLoad.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True once a load has completed, false again once the ad has been shown.
    virtual bool IsLoaded() const = 0;
    /// Puts the loaded ad on screen; does nothing when none is loaded or another ad is on screen.
    virtual void Show() = 0;
    /// Takes the ad away (off screen too) and forgets any load in flight; no event follows.
    /// Destroying twice does nothing more.
    virtual void Destroy() = 0;

    // Events, raised on the frame thread (while the frame drains its queue), once per occurrence.
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    /// A load failed; the message is the network's text, possibly empty.
    std::function<void(const std::string& message)> onAdFailedToLoad;
};

}  // namespace scramble
