#pragma once
// The device SDKs of a run as one engine system: the ad network, the store's review flow and the
// social SDK. Game code reaches them through Sdk::Current() and sees only their interfaces; the window
// and tests reach the offline providers behind them to draw their cards and press their buttons.
//
// A full-screen ad suspends the game as a phone suspends an app behind one: from the moment the card
// comes on screen until it is closed the engine is suspended (Engine::SuspendGame), so the round,
// its timer, the bots, physics, sequences and tweens stand still and resume where they were. The
// ad network's clock (count-downs, headless auto-close, the interstitial cap) therefore runs on
// real time: the system advances it at the start of each frame by the frame's real length, after
// the frame's queue has been drained.
#include "platform/scene/Engine.h"
#include "platform/sdk/OfflineAdNetwork.h"
#include "platform/sdk/OfflineReviewProvider.h"
#include "platform/sdk/OfflineSocialSdk.h"

namespace scramble {

class Sdk : public EngineSystem {
public:
    struct Settings {
        OfflineAdConfig ads;
        OfflineReviewConfig review;

        /// A run without a window: loads land at the next frame (no worker, so a run stays a function
        /// of its seed); a full-screen ad closes itself after `adSeconds`, its count-down
        /// over by then, as for a player who watches every ad to the end; the review prompt is answered
        /// "not now" at once. Nothing waits for a player who is not there. [Limit: adSeconds > 0]
        static Settings Headless(float adSeconds = 3);
    };

    /// Providers that post their events to `engine`'s queue. The social SDK is the process's one
    /// object; it is pointed at this engine's queue now and reset when the system goes away.
    explicit Sdk(Engine& engine, Settings settings = {});
    ~Sdk() override;
    Sdk(const Sdk&) = delete;
    Sdk& operator=(const Sdk&) = delete;

    /// The system of the current engine, or nullptr when the run has none (the game then runs
    /// without ads, review prompt or social events).
    static Sdk* Current();

    AdNetwork& Ads() { return ads; }
    ReviewProvider& Review() { return review; }
    SocialSdk& Social() { return social; }

    OfflineAdNetwork& OfflineAds() { return ads; }
    OfflineReviewProvider& OfflineReview() { return review; }
    OfflineSocialSdk& OfflineSocial() { return social; }

    void BeginFrame() override;

private:
    void HoldGame(bool isUp);

    Engine& engine;
    bool isHoldingGame = false;
    OfflineAdNetwork ads;
    OfflineReviewProvider review;
    OfflineSocialSdk& social;
};

}  // namespace scramble
