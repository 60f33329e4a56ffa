#pragma once
#include <string>

namespace scramble {

/// How the offline ad network behaves. Changes apply to loads and showings started afterwards.
struct OfflineAdConfig {
    /// Seconds of wall-clock time a load takes on the network's worker thread. 0 lands the outcome at
    /// the next drain without the worker, which keeps a headless run a pure function of its seed.
    /// [Limit: >= 0]
    double loadLatencySeconds = 1.0;
    /// Every load started while this is set fails with `failMessage`.
    bool isFailingLoads = false;
    std::string failMessage = "No fill";
    /// Seconds an interstitial or rewarded video runs before its close button is enabled; a rewarded
    /// video pays out only when it is closed after that. Counted on the network's clock, the real
    /// time it is given (the game's own time stands still under the card). [Limit: >= 0]
    float countdownSeconds = 5;
    /// For headless runs: an ad on screen closes by itself after this many seconds of the network's
    /// clock. 0 leaves it up until ClosePresented. [Limit: >= 0]
    float autoCloseSeconds = 0;
    /// The frequency cap: at most one interstitial in any this many seconds of the network's clock,
    /// counted from the network's start, so the first comes no sooner into the session either. While
    /// capped, a loaded interstitial reads as not ready and showing it does nothing, as a real
    /// network declines it; it is ready again once the cap has run out. Rewarded videos, which the
    /// player asks for, are never capped. 0 switches the cap off. [Limit: >= 0]
    float interstitialCapSeconds = 90;
};

}  // namespace scramble
