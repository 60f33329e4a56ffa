/*
 * Loads the player's settings from a preference store and writes them back as whole numbers. The
 * constructor passes each member's default as the fallback for its key, then puts the numeric
 * values on their steps. Save clamps again before writing, so a caller may nudge a member past its
 * limit and leave the correction to Save.
 */
#include "flow/panels/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/PreferenceStore.h"

namespace scramble {

namespace {
// Stored as whole percent, so a value reads back exactly as it was shown.
constexpr const char* kMusic = "musicVolume";
constexpr const char* kEffects = "effectsVolume";
constexpr const char* kSensitivity = "cameraSensitivity";
constexpr const char* kInvertX = "invertCameraX";
constexpr const char* kInvertY = "invertCameraY";
constexpr const char* kFrameRate = "showFrameRate";
constexpr const char* kColorBlind = "colorBlindPalette";

// A NaN or infinite value becomes lo. Clamping follows rounding so that the result cannot leave
// the range: 1.1 in steps of 0.25 is 4.4 steps, which rounds to 4 and gives 1.0.
float Snap(float v, float step, float lo, float hi) {
    if (!std::isfinite(v)) v = lo;
    return std::clamp(std::round(v / step) * step, lo, hi);
}

// The -1 for a missing key lies below the range and so selects the fallback. A number out of range
// is replaced too, not clamped: a sensitivity stored as 300 fails the 25 to 200 check.
float Read(const PreferenceStore& store, const char* key, float fallback, float lo, float hi) {
    int percent = store.GetInt(key, -1);
    if (percent < int(std::lround(lo * 100)) || percent > int(std::lround(hi * 100))) return fallback;
    return float(percent) / 100.0f;
}

// Switches are stored as 1 (on) and 0 (off); anything else reads as the default.
bool ReadSwitch(const PreferenceStore& store, const char* key, bool fallback) {
    int v = store.GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}
}  // namespace

GameSettings::GameSettings(const std::filesystem::path& gameDataDir)
    : store(std::make_unique<PreferenceStore>(gameDataDir / "settings")) {
    musicVolume = Read(*store, kMusic, musicVolume, 0, 1);
    effectsVolume = Read(*store, kEffects, effectsVolume, 0, 1);
    cameraSensitivity = Read(*store, kSensitivity, cameraSensitivity, kMinSensitivity, kMaxSensitivity);
    invertCameraX = ReadSwitch(*store, kInvertX, invertCameraX);
    invertCameraY = ReadSwitch(*store, kInvertY, invertCameraY);
    showFrameRate = ReadSwitch(*store, kFrameRate, showFrameRate);
    colorBlindPalette = ReadSwitch(*store, kColorBlind, colorBlindPalette);
    // A stored volume of 83 passes the range check but lies between two steps; this brings it to
    // 0.8.
    Clamp();
}

// Defined here because the header only declares PreferenceStore, and the unique_ptr needs the
// complete type to delete it.
GameSettings::~GameSettings() = default;

void GameSettings::Clamp() {
    musicVolume = Snap(musicVolume, kVolumeStep, 0, 1);
    effectsVolume = Snap(effectsVolume, kVolumeStep, 0, 1);
    cameraSensitivity = Snap(cameraSensitivity, kSensitivityStep, kMinSensitivity, kMaxSensitivity);
}

void GameSettings::Save() {
    Clamp();
    store->SetInt(kMusic, int(std::lround(musicVolume * 100)));
    store->SetInt(kEffects, int(std::lround(effectsVolume * 100)));
    store->SetInt(kSensitivity, int(std::lround(cameraSensitivity * 100)));
    store->SetInt(kInvertX, invertCameraX ? 1 : 0);
    store->SetInt(kInvertY, invertCameraY ? 1 : 0);
    store->SetInt(kFrameRate, showFrameRate ? 1 : 0);
    store->SetInt(kColorBlind, colorBlindPalette ? 1 : 0);
}

const std::filesystem::path& GameSettings::FilePath() const {
    return store->FilePath();
}

}  // namespace scramble
