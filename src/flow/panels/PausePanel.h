#pragma once
// The pause screen of the windowed game: resume, quit, and the player's settings (music and effect
// volume, camera sensitivity, switches for inverted camera axes, the frame-rate readout and the colour-blind
// palette). While it is up, game time stands still (time scale 0) and the panels beneath take no presses;
// closing it puts the time scale back as it was. The front end opens it with the back key or a pause button
// and ends the run once quit is asked for. Headless runs never open it.
#include <memory>

#include "flow/panels/GameSettings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class PausePanel : public BaseStaticPanel<PausePanel> {
public:
    // Authored.
    /// The value labels of the three settings ("80%", "1.25x").
    Ref<TextLabel> musicText, effectsText, cameraText;
    /// Bars filled to each setting's share of its range.
    Ref<ImageView> musicBar, effectsBar, cameraBar;
    /// The "ON" / "OFF" labels of the switches.
    Ref<TextLabel> invertXText, invertYText, frameRateText, colorBlindText;
    /// The card's heading: "PAUSED" over a round, "SETTINGS" from the main menu.
    Ref<TextLabel> titleText;

    // Live state.
    /// Set by the quit button; the front end ends the run when it sees it.
    bool isQuitRequested = false;

    /// Hides the panel, binds its buttons and reads the saved settings.
    void Awake() override;
    /// Shows the panel as the pause screen and stops game time.
    void Open() override;
    /// Shows the panel as the settings screen (the main menu's button); game time stops as well.
    void OpenSettings();
    /// Hides the panel and lets game time run again at the scale it had.
    void Close() override;
    void OnResume();
    void OnQuit();
    /// Steps a setting up (+1) or down (-1) and saves it at once.
    void OnMusic(int steps);
    void OnEffects(int steps);
    void OnCamera(int steps);
    /// Flips a switch and saves it at once.
    void OnInvertX();
    void OnInvertY();
    void OnFrameRate();
    void OnColorBlind();
    /// Opens the closed panel, closes the open one.
    void Toggle();

    /// The settings as they are now (read by the front end each frame).
    const GameSettings& Settings() const { return *settings; }

    static void Register(ComponentRegistry& registry);

private:
    void Show();
    void Refresh();
    void Flip(bool GameSettings::*setting);

    std::unique_ptr<GameSettings> settings;
    float timeScaleBefore = 1;
};

}  // namespace scramble
