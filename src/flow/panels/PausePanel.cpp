/*
 * Freezes the game while the pause or settings screen is up and lets the player change the
 * settings there. Both screens are this one panel under different titles, and both open through
 * Show, which stops time; Close sets it running again. Each settings button changes one value,
 * saves, and then refreshes the labels and bars from the stored object. Awake has to run before
 * any of this, because it creates that object.
 */
#include "flow/panels/PausePanel.h"

#include <cmath>
#include <string>

#include "flow/panels/PanelButtons.h"
#include "platform/prefs/Preferences.h"

namespace scramble {

namespace {
std::string Percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + "%";
}

std::string Factor(float v) {
    // 0.25 steps: at most two decimals, trailing zeros dropped ("1x", "1.5x", "0.75x").
    int hundredths = int(std::lround(v * 100));
    // Works on whole hundredths to avoid float digits. 0.75 gives 75, so "0", then ".7", then "5";
    // 1.5 gives 150, whose rest of 50 adds ".5" and no second digit.
    std::string s = std::to_string(hundredths / 100);
    if (int rest = hundredths % 100) {
        s += "." + std::to_string(rest / 10);
        if (rest % 10) s += std::to_string(rest % 10);
    }
    return s + "x";
}
}  // namespace

void PausePanel::Awake() {
    BaseStaticPanel<PausePanel>::Awake();
    // The settings sit beside the game's own preference file, in a file of their own.
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "scramble-settings";
    // Without a Preferences system the settings go to the temporary folder chosen above, so the
    // panel still has a working settings object.
    if (auto* prefs = GetEngine().GetSystem<Preferences>()) dataDir = prefs->store.FilePath().parent_path();
    settings = std::make_unique<GameSettings>(dataDir);
    SceneObject& root = Object();
    PanelButtons::Bind(root, "ResumeButton", [this] { OnResume(); });
    PanelButtons::Bind(root, "QuitButton", [this] { OnQuit(); });
    PanelButtons::Bind(root, "MusicDown", [this] { OnMusic(-1); });
    PanelButtons::Bind(root, "MusicUp", [this] { OnMusic(+1); });
    PanelButtons::Bind(root, "EffectsDown", [this] { OnEffects(-1); });
    PanelButtons::Bind(root, "EffectsUp", [this] { OnEffects(+1); });
    PanelButtons::Bind(root, "CameraDown", [this] { OnCamera(-1); });
    PanelButtons::Bind(root, "CameraUp", [this] { OnCamera(+1); });
    PanelButtons::Bind(root, "InvertXButton", [this] { OnInvertX(); });
    PanelButtons::Bind(root, "InvertYButton", [this] { OnInvertY(); });
    PanelButtons::Bind(root, "FrameRateButton", [this] { OnFrameRate(); });
    PanelButtons::Bind(root, "ColorBlindButton", [this] { OnColorBlind(); });
    // Comes after the settings are created, since Refresh reads them without a null check.
    Refresh();
}

void PausePanel::Open() {
    if (titleText) titleText->text = "PAUSED";
    Show();
}

// Called while the pause screen is already up, this only changes the title and refreshes the
// figures; time stays stopped.
void PausePanel::OpenSettings() {
    if (titleText) titleText->text = "SETTINGS";
    Show();
}

void PausePanel::Show() {
    // The time scale is remembered only when the panel goes from hidden to shown. Opening it a
    // second time would otherwise remember the 0 set here, and closing would leave the game
    // frozen.
    if (!IsActive()) {
        Time& time = GetEngine().GetTime();
        timeScaleBefore = time.timeScale;
        time.timeScale = 0;
    }
    BaseStaticPanel<PausePanel>::Open();
    Refresh();
}

void PausePanel::Close() {
    // Tested before the base Close hides the panel. Closing a panel that is already hidden leaves
    // the time scale alone, so an old remembered value cannot overwrite the current one.
    if (IsActive()) GetEngine().GetTime().timeScale = timeScaleBefore;
    BaseStaticPanel<PausePanel>::Close();
}

void PausePanel::OnResume() {
    Close();
}

void PausePanel::OnQuit() {
    // Only raises the flag; the panel stays open and time stays stopped until something else acts
    // on it.
    isQuitRequested = true;
}

// The sum may pass the end of the range: one step up from 1.0 makes 1.1. Save clamps it back to
// 1.0 before writing, and Refresh must follow Save so that the label shows the corrected value.
void PausePanel::OnMusic(int steps) {
    settings->musicVolume += float(steps) * GameSettings::kVolumeStep;
    settings->Save();
    Refresh();
}

void PausePanel::OnEffects(int steps) {
    settings->effectsVolume += float(steps) * GameSettings::kVolumeStep;
    settings->Save();
    Refresh();
}

void PausePanel::OnCamera(int steps) {
    settings->cameraSensitivity += float(steps) * GameSettings::kSensitivityStep;
    settings->Save();
    Refresh();
}

void PausePanel::OnInvertX() {
    Flip(&GameSettings::invertCameraX);
}

void PausePanel::OnInvertY() {
    Flip(&GameSettings::invertCameraY);
}

void PausePanel::OnFrameRate() {
    Flip(&GameSettings::showFrameRate);
}

void PausePanel::OnColorBlind() {
    Flip(&GameSettings::colorBlindPalette);
}

// Takes a pointer to a member so that the four switches share one path for changing, saving and
// redrawing.
void PausePanel::Flip(bool GameSettings::*setting) {
    (*settings).*setting = !((*settings).*setting);
    settings->Save();
    Refresh();
}

// Closes the panel whichever title it shows, but opens it only as the pause screen.
void PausePanel::Toggle() {
    if (IsActive())
        Close();
    else
        Open();
}

// Copies the settings to the screen and changes none of them. Each label and bar is optional, so a
// layout may leave some out.
void PausePanel::Refresh() {
    const GameSettings& s = *settings;
    if (musicText) musicText->text = Percent(s.musicVolume);
    if (effectsText) effectsText->text = Percent(s.effectsVolume);
    if (cameraText) cameraText->text = Factor(s.cameraSensitivity);
    if (invertXText) invertXText->text = s.invertCameraX ? "ON" : "OFF";
    if (invertYText) invertYText->text = s.invertCameraY ? "ON" : "OFF";
    if (frameRateText) frameRateText->text = s.showFrameRate ? "ON" : "OFF";
    if (colorBlindText) colorBlindText->text = s.colorBlindPalette ? "ON" : "OFF";
    if (musicBar) musicBar->fillAmount = s.musicVolume;
    if (effectsBar) effectsBar->fillAmount = s.effectsVolume;
    // Sensitivity does not start at 0, so the bar shows its place within the range: 0.25 is empty,
    // 2.0 is full, and 1.0 gives 0.75 / 1.75, about 0.43.
    if (cameraBar)
        cameraBar->fillAmount = (s.cameraSensitivity - GameSettings::kMinSensitivity) /
                                (GameSettings::kMaxSensitivity - GameSettings::kMinSensitivity);
}

void PausePanel::Register(ComponentRegistry& registry) {
    registry.Register<PausePanel>("PausePanel")
        .Field("musicText", &PausePanel::musicText)
        .Field("effectsText", &PausePanel::effectsText)
        .Field("cameraText", &PausePanel::cameraText)
        .Field("musicBar", &PausePanel::musicBar)
        .Field("effectsBar", &PausePanel::effectsBar)
        .Field("cameraBar", &PausePanel::cameraBar)
        .Field("invertXText", &PausePanel::invertXText)
        .Field("invertYText", &PausePanel::invertYText)
        .Field("frameRateText", &PausePanel::frameRateText)
        .Field("colorBlindText", &PausePanel::colorBlindText)
        .Field("titleText", &PausePanel::titleText);
}

}  // namespace scramble
