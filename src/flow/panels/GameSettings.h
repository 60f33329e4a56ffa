#pragma once
// The player's own settings: music and effect volume, camera sensitivity and inverted camera axes,
// the frame-rate readout and the colour-blind palette. They are kept in a
// preference file of their own, beside the game's, because the game's file names one key per
// costume id and costume ids are authored freely: no key of ours could be promised never to meet
// one. The file is "settings/preferences.sqlite3" under the game's data folder, with the same
// safety as the game's (every write its own transaction, a damaged file set aside).
#include <filesystem>
#include <memory>

namespace scramble {

class PreferenceStore;

class GameSettings {
public:
    // Ranges and steps of the settings screen.
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 2.0f, kSensitivityStep = 0.25f;

    /// Music volume, 0..1.
    float musicVolume = 0.8f;
    /// Effect volume, 0..1.
    float effectsVolume = 1.0f;
    /// Factor on the camera's turning, kMinSensitivity..kMaxSensitivity.
    float cameraSensitivity = 1.0f;
    /// The camera turns the other way on the horizontal (yaw) or vertical (pitch) axis, for every
    /// way of steering it: drag, keys, look stick and controller.
    bool invertCameraX = false;
    bool invertCameraY = false;
    /// The frame-rate readout in a corner of the screen.
    bool showFrameRate = false;
    /// Colours that tell a choice are drawn in the colour-blind-safe palette.
    bool colorBlindPalette = false;

    /// Opens (or creates) the settings file beside the game's preferences in `gameDataDir` and
    /// reads it; values out of range, or never written, read as the defaults.
    explicit GameSettings(const std::filesystem::path& gameDataDir);
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    /// Writes every value.
    void Save();
    /// Brings values into their ranges and onto their steps.
    void Clamp();
    const std::filesystem::path& FilePath() const;

private:
    std::unique_ptr<PreferenceStore> store;
};

}  // namespace scramble
