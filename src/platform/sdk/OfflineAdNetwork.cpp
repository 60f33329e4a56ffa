#include "platform/sdk/OfflineAdNetwork.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ReplayTape.h"
#include "platform/sdk/LoadTimer.h"

// Contents: shared state of the network (Core); the three offline ad formats; the network itself.
//
// Ads keep only a weak reference to the network's Core, and every event travels through the queue as
// a closure that holds a weak reference to its ad, so any of the three (network, ad handle, posted
// event) may go away first. A load carries a generation number: a completion that arrives after a
// reload or a Destroy finds a newer generation and is dropped.

namespace scramble {
namespace {

void Raise(const std::function<void()>& handler) {
    // A copy, because the handler may well replace itself (a closed handler that builds the next ad).
    if (auto call = handler) call();
}

void Raise(const std::function<void(const std::string&)>& handler, const std::string& message) {
    if (auto call = handler) call(message);
}

/// What every offline format shares: the load state and a way onto the screen.
class OfflineAd {
public:
    virtual ~OfflineAd() = default;
    /// The card has been closed; `isCountdownDone` tells whether it ran to the end.
    virtual void OnClosed(bool isCountdownDone) = 0;

    unsigned generation = 0;
    bool isLoaded = false;
    bool isDestroyed = false;
};

class OfflineBanner;
class OfflineRewardedVideo;

struct Presentation {
    PresentedAd kind = PresentedAd::None;
    std::weak_ptr<OfflineAd> ad;
    float countdownRemaining = 0;
    float shownSeconds = 0;
};

}  // namespace

namespace {
// The replay channel of loads on the clock: each answer is the serial of a load that landed.
constexpr std::string_view kLoadChannel = "ad-load";
}  // namespace

struct OfflineAdNetwork::Core {
    Core(MainThreadQueue& queue, OfflineAdConfig config) : queue(queue), config(std::move(config)) {}

    MainThreadQueue& queue;
    OfflineAdConfig config;

    std::vector<std::weak_ptr<OfflineBanner>> banners;
    Presentation presentation;
    std::function<void(bool)> presentingListener;
    /// The network's clock, and when on it the last interstitial came up (the start counts as one).
    double clock = 0;
    double lastInterstitialAt = 0;

    double CapRemaining() const {
        if (config.interstitialCapSeconds <= 0) return 0;
        return std::max(0.0, lastInterstitialAt + config.interstitialCapSeconds - clock);
    }
    /// Every change of what is on screen goes through here, so the listener hears each coming and going.
    void SetPresentation(Presentation next) {
        bool wasUp = presentation.kind != PresentedAd::None;
        presentation = std::move(next);
        bool isUp = presentation.kind != PresentedAd::None;
        if (wasUp != isUp && presentingListener) presentingListener(isUp);
    }
    std::shared_ptr<OfflineRewardedVideo> rewardedVideo;
    /// Loads on the clock so far, and (playing back a replay) those waiting for their recorded frame.
    unsigned timedLoads = 0;
    std::map<unsigned, std::function<void()>> heldLoads;
    // Last, so that it is joined before anything a job could reach goes away.
    LoadTimer timer;
};

namespace {

using Core = OfflineAdNetwork::Core;

// Posts `raise(ad)` to the frame thread, to run only if the ad is still held and not destroyed.
template <class Ad, class Fn>
void PostEvent(Core& core, const std::shared_ptr<Ad>& ad, Fn raise) {
    core.queue.Post([weak = std::weak_ptr<Ad>(ad), raise] {
        if (auto live = weak.lock(); live && !live->isDestroyed) raise(*live);
    });
}

// Starts a load of `ad`; the outcome lands on the frame thread after the configured latency.
template <class Ad>
void StartLoad(const std::weak_ptr<Core>& weakCore, const std::shared_ptr<Ad>& ad) {
    auto core = weakCore.lock();
    if (!core || ad->isDestroyed) return;
    unsigned generation = ++ad->generation;
    bool isFailing = core->config.isFailingLoads;
    std::string message = core->config.failMessage;
    bool isTimed = core->config.loadLatencySeconds > 0;
    unsigned serial = ++core->timedLoads;
    auto land = [weak = std::weak_ptr<Ad>(ad), generation, isFailing, message, isTimed, serial] {
        // A load on the clock lands at a moment of the wall clock; a replay lands it in the same frame.
        if (ReplayTape* tape = ReplayTape::Current(); isTimed && tape && !tape->IsPlaying())
            tape->NoteAnswer(kLoadChannel, std::to_string(serial));
        auto live = weak.lock();
        if (!live || live->isDestroyed || live->generation != generation) return;
        live->isLoaded = !isFailing;
        if (isFailing) Raise(live->onAdFailedToLoad, message);
    };
    if (!isTimed) {
        core->queue.Post(std::move(land));
        return;
    }
    if (ReplayTape* tape = ReplayTape::Current(); tape && tape->IsPlaying()) {
        core->heldLoads.emplace(serial, std::move(land));
        return;
    }
    core->timer.After(core->config.loadLatencySeconds,
                      [&queue = core->queue, land = std::move(land)] { queue.Post(land); });
}

// Puts a loaded full-screen ad on screen and raises its opening or started event.
template <class Ad, class Event>
void Present(const std::weak_ptr<Core>& weakCore, const std::shared_ptr<Ad>& ad, PresentedAd kind,
             Event openEvent) {
    auto core = weakCore.lock();
    if (!core || ad->isDestroyed || !ad->isLoaded || core->presentation.kind != PresentedAd::None) return;
    ad->isLoaded = false;
    core->SetPresentation({kind, ad, core->config.countdownSeconds, 0});
    PostEvent(*core, ad, [openEvent](Ad& live) { Raise(live.*openEvent); });
}

// ---------------------------------------------------------------------------------------------------
// The three formats

class OfflineBanner final : public BannerAd,
                            public OfflineAd,
                            public std::enable_shared_from_this<OfflineBanner> {
public:
    OfflineBanner(std::weak_ptr<Core> core, AdSize size, AdPosition position)
        : size(size), position(position), core(std::move(core)) {}

    void LoadAd(const AdRequest&) override { StartLoad(core, shared_from_this()); }
    void Destroy() override {
        isDestroyed = true;
        isLoaded = false;
    }
    // Banners are never presented full screen.
    void OnClosed(bool) override {}

    const AdSize size;
    const AdPosition position;

private:
    std::weak_ptr<Core> core;
};

class OfflineInterstitial final : public InterstitialAd,
                                  public OfflineAd,
                                  public std::enable_shared_from_this<OfflineInterstitial> {
public:
    explicit OfflineInterstitial(std::weak_ptr<Core> core) : core(std::move(core)) {}

    void LoadAd(const AdRequest&) override { StartLoad(core, shared_from_this()); }
    bool IsLoaded() const override { return isLoaded && !isDestroyed && !IsCapped(); }
    void Show() override {
        auto live = core.lock();
        if (!live || !IsLoaded()) return;
        Present(core, shared_from_this(), PresentedAd::Interstitial, &OfflineInterstitial::onAdOpening);
        if (live->presentation.ad.lock().get() == this) live->lastInterstitialAt = live->clock;
    }
    void Destroy() override {
        isDestroyed = true;
        isLoaded = false;
        if (auto live = core.lock(); live && live->presentation.ad.lock().get() == this)
            live->SetPresentation({});
    }
    void OnClosed(bool) override {
        if (auto live = core.lock())
            PostEvent(*live, shared_from_this(), [](auto& ad) { Raise(ad.onAdClosed); });
    }

private:
    bool IsCapped() const {
        auto live = core.lock();
        return live && live->CapRemaining() > 0;
    }

    std::weak_ptr<Core> core;
};

class OfflineRewardedVideo final : public RewardedVideoAd,
                                   public OfflineAd,
                                   public std::enable_shared_from_this<OfflineRewardedVideo> {
public:
    explicit OfflineRewardedVideo(std::weak_ptr<Core> core) : core(std::move(core)) {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        StartLoad(core, shared_from_this());
    }
    bool IsLoaded() const override { return isLoaded; }
    void Show() override {
        Present(core, shared_from_this(), PresentedAd::RewardedVideo, &OfflineRewardedVideo::onAdStarted);
    }
    void OnClosed(bool isCountdownDone) override {
        auto live = core.lock();
        if (!live) return;
        if (isCountdownDone) PostEvent(*live, shared_from_this(), [](auto& ad) { Raise(ad.onAdRewarded); });
        PostEvent(*live, shared_from_this(), [](auto& ad) { Raise(ad.onAdClosed); });
    }

private:
    std::weak_ptr<Core> core;
};

std::shared_ptr<OfflineBanner> FirstVisibleBanner(const Core& core) {
    for (const auto& weak : core.banners) {
        auto banner = weak.lock();
        if (banner && banner->isLoaded && !banner->isDestroyed) return banner;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The network

OfflineAdNetwork::OfflineAdNetwork(MainThreadQueue& queue, OfflineAdConfig config)
    : core(std::make_shared<Core>(queue, std::move(config))) {
    core->rewardedVideo = std::make_shared<OfflineRewardedVideo>(core);
}

OfflineAdNetwork::~OfflineAdNetwork() = default;

void OfflineAdNetwork::Initialize(const std::string& appId) {
    Log::Diag("ads", "offline network for app " + appId);
}

RewardedVideoAd& OfflineAdNetwork::SharedRewardedVideo() {
    return *core->rewardedVideo;
}

std::shared_ptr<BannerAd> OfflineAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    std::erase_if(core->banners, [](const auto& weak) { return weak.expired(); });
    auto banner = std::make_shared<OfflineBanner>(core, size, position);
    core->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> OfflineAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<OfflineInterstitial>(core);
}

const OfflineAdConfig& OfflineAdNetwork::Config() const {
    return core->config;
}

void OfflineAdNetwork::SetConfig(OfflineAdConfig config) {
    core->config = std::move(config);
}

void OfflineAdNetwork::LandRecordedLoads() {
    ReplayTape* tape = ReplayTape::Current();
    if (!tape || !tape->IsPlaying()) return;
    while (auto answer = tape->TakeAnswer(kLoadChannel)) {
        auto held = core->heldLoads.find(unsigned(std::strtoul(answer->c_str(), nullptr, 10)));
        if (held == core->heldLoads.end()) continue;
        core->queue.Post(std::move(held->second));
        core->heldLoads.erase(held);
    }
}

void OfflineAdNetwork::Update(float dt) {
    core->clock += dt;
    Presentation& shown = core->presentation;
    if (shown.kind == PresentedAd::None) return;
    if (shown.ad.expired()) {
        core->SetPresentation({});
        return;
    }
    shown.countdownRemaining = std::max(0.0f, shown.countdownRemaining - dt);
    shown.shownSeconds += dt;
    if (core->config.autoCloseSeconds > 0 && shown.shownSeconds >= core->config.autoCloseSeconds)
        ClosePresented();
}

bool OfflineAdNetwork::IsBannerVisible() const {
    return FirstVisibleBanner(*core) != nullptr;
}

int OfflineAdNetwork::VisibleBannerCount() const {
    int count = 0;
    for (const auto& weak : core->banners)
        if (auto banner = weak.lock(); banner && banner->isLoaded && !banner->isDestroyed) ++count;
    return count;
}

AdSize OfflineAdNetwork::VisibleBannerSize() const {
    auto banner = FirstVisibleBanner(*core);
    return banner ? banner->size : AdSize{};
}

AdPosition OfflineAdNetwork::VisibleBannerPosition() const {
    auto banner = FirstVisibleBanner(*core);
    return banner ? banner->position : AdPosition::BottomLeft;
}

void OfflineAdNetwork::ClickBanner() {
    if (auto banner = FirstVisibleBanner(*core))
        PostEvent(*core, banner, [](OfflineBanner& ad) { Raise(ad.onAdClosed); });
}

bool OfflineAdNetwork::IsPresenting() const {
    return core->presentation.kind != PresentedAd::None;
}

PresentedAd OfflineAdNetwork::Presented() const {
    return core->presentation.kind;
}

float OfflineAdNetwork::CountdownRemaining() const {
    return core->presentation.countdownRemaining;
}

void OfflineAdNetwork::SetPresentingListener(std::function<void(bool isUp)> listener) {
    core->presentingListener = std::move(listener);
}

double OfflineAdNetwork::InterstitialCapRemaining() const {
    return core->CapRemaining();
}

void OfflineAdNetwork::ClosePresented() {
    Presentation shown = core->presentation;
    if (shown.kind == PresentedAd::None) return;
    core->SetPresentation({});
    if (auto ad = shown.ad.lock()) ad->OnClosed(shown.countdownRemaining <= 0);
}

}  // namespace scramble
