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
    /// Seconds of game time an interstitial or rewarded video runs before its close button is
    /// enabled; a rewarded video pays out only when it is closed after that. [Limit: >= 0]
    float countdownSeconds = 5;
    /// For headless runs: an ad on screen closes by itself after this many seconds of game time.
    /// 0 leaves it up until ClosePresented. [Limit: >= 0]
    float autoCloseSeconds = 0;
};

}  // namespace scramble
