#pragma once
// The ad network of the desktop build. Loads "complete" on a worker thread after a latency and can
// be told to fail; an interstitial or rewarded video is a full-screen card that the window draws from
// the state below, with a count-down and a close button; the banner is a strip the window draws.
//
// Order guarantees: every event is posted to the frame thread's queue and raised while the frame
// drains it, never inside the call that caused it, so a handler can create, load, show or destroy
// ads freely. A showing raises opening (interstitial) or started (rewarded) at the next drain; a
// close raises rewarded (rewarded video watched through its count-down only), then closed. A load's
// outcome lands at a drain too: IsLoaded, IsBannerVisible and onAdFailedToLoad change together there.
// A destroyed ad raises nothing more; an ad whose handle has been let go raises nothing at all.
//
// The network keeps a clock of its own, the time Update is given: count-downs, the headless
// auto-close and the interstitial cap (OfflineAdConfig::interstitialCapSeconds) run on it. While a
// full-screen ad is on screen the device has the game suspended, so that clock is real time.
#include <functional>
#include <memory>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/OfflineAdConfig.h"

namespace scramble {

/// Which ad, if any, is on screen.
enum class PresentedAd { None, Interstitial, RewardedVideo };

class OfflineAdNetwork final : public AdNetwork {
public:
    /// `queue` is the one the frame drains; it must outlive the network.
    explicit OfflineAdNetwork(MainThreadQueue& queue, OfflineAdConfig config = {});
    /// Drops loads still in flight without waiting for them. Ads still held go quiet.
    ~OfflineAdNetwork() override;
    OfflineAdNetwork(const OfflineAdNetwork&) = delete;
    OfflineAdNetwork& operator=(const OfflineAdNetwork&) = delete;

    void Initialize(const std::string& appId) override;
    RewardedVideoAd& SharedRewardedVideo() override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;

    const OfflineAdConfig& Config() const;
    /// Applies to loads and showings started from now on.
    void SetConfig(OfflineAdConfig config);

    /// Playing back a replay: the loads on the clock that had landed by the coming frame in the
    /// recording land at that frame's drain. Call before each frame.
    void LandRecordedLoads();
    /// Advances the network's clock (count-down, headless auto-close, interstitial cap) by `dt`
    /// seconds of real time. Once per frame.
    void Update(float dt);
    /// Called at once, inside the call that caused it, whenever a full-screen ad comes on screen
    /// (true) or leaves it (false): the device suspends the game behind the card through it.
    void SetPresentingListener(std::function<void(bool isUp)> listener);
    /// Seconds before the cap lets an interstitial show again; 0 when it would show now.
    double InterstitialCapRemaining() const;

    // What the window draws, and what its controls call. Frame thread only.
    /// True while some banner has loaded and has not been destroyed.
    bool IsBannerVisible() const;
    /// How many banners are on screen now: loaded, not destroyed and still held by someone.
    int VisibleBannerCount() const;
    /// Size and place of the visible banner; meaningful while IsBannerVisible.
    AdSize VisibleBannerSize() const;
    AdPosition VisibleBannerPosition() const;
    /// The player followed the visible banner and came back: raises its closed event.
    void ClickBanner();
    bool IsPresenting() const;
    PresentedAd Presented() const;
    /// Seconds left before the close button is enabled; 0 once it is, or with nothing on screen.
    float CountdownRemaining() const;
    /// The card's close button (or the headless auto-close). Closing before the count-down ends is
    /// allowed but forfeits a rewarded video's reward. Does nothing with nothing on screen.
    void ClosePresented();

    /// Internal: what the network and its ads share.
    struct Core;

private:
    std::shared_ptr<Core> core;
};

}  // namespace scramble
