#include "platform/sdk/Sdk.h"

namespace scramble {

Sdk::Settings Sdk::Settings::Headless(float adSeconds) {
    Settings settings;
    settings.ads.loadLatencySeconds = 0;
    settings.ads.autoCloseSeconds = adSeconds;
    // Shorter than the showing, so that the close always comes after the count-down has ended.
    settings.ads.countdownSeconds = adSeconds * 0.5f;
    settings.review.autoAnswer = false;
    return settings;
}

Sdk::Sdk(Engine& engine, Settings settings)
    : engine(engine),
      ads(engine.Queue(), std::move(settings.ads)),
      review(engine.Queue(), settings.review),
      social(OfflineSocialSdk::Instance()) {
    social.Reset();
    social.UseQueue(engine.Queue());
    ads.SetPresentingListener([this](bool isUp) { HoldGame(isUp); });
}

Sdk::~Sdk() {
    ads.SetPresentingListener(nullptr);
    HoldGame(false);
    // The queue dies with the engine; the next engine of the process starts from a fresh SDK.
    social.Reset();
}

Sdk* Sdk::Current() {
    Engine* current = Engine::CurrentOrNull();
    return current ? current->GetSystem<Sdk>() : nullptr;
}

void Sdk::HoldGame(bool isUp) {
    if (isUp == isHoldingGame) return;
    isHoldingGame = isUp;
    if (isUp)
        engine.SuspendGame();
    else
        engine.ResumeGame();
}

void Sdk::BeginFrame() {
    ads.Update(engine.GetTime().unscaledDeltaTime);
}

}  // namespace scramble
