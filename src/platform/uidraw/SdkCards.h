#pragma once
// What the desktop build's offline SDKs put on screen, drawn over the game's panels: the ad banner
// (a strip at the bottom left while one is loaded), the full-screen card of an interstitial or a
// rewarded video (a count-down, then a close button), and the store-review prompt. Drawing reads
// the providers' state; the cards' buttons call the providers' own controls (ClosePresented,
// ClickBanner, AnswerPrompt). While a card is up the panels beneath get no pointer input.
namespace scramble {

class OfflineAdNetwork;
class OfflineReviewProvider;
class UiDrawer;

class SdkCards {
public:
    /// Draws whatever the providers show now; either may be nullptr. Call between the drawer's
    /// DrawCanvases and EndFrame.
    static void Draw(UiDrawer& ui, OfflineAdNetwork* ads, OfflineReviewProvider* review);

    // Names of the cards' buttons, for tests that press them.
    static constexpr const char* kBanner = "AdBanner";
    static constexpr const char* kCloseAd = "AdClose";
    static constexpr const char* kRateNow = "RateNow";
    static constexpr const char* kNotNow = "NotNow";
};

}  // namespace scramble
