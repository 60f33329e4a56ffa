/*
 * Checks that four switches saved by one GameSettings are read back by the next one opened on the
 * same directory, and that stored integers other than the on and off values read as off. Each
 * simulated run constructs the settings anew, so values can pass from run to run only through what
 * was saved under the temporary directory. The second test writes the store directly, which ties
 * it to the "settings" subpath and to the key names.
 */
#include "flow/panels/GameSettings.h"

#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

struct Switches {
    bool invertX, invertY, frameRate, colorBlind;
};

// Opens the settings as a fresh run of the game does, checks the switches it reads, and sets new ones.
void Restart(const TempDir& dir, Switches expected, Switches next) {
    GameSettings settings(dir.Path());
    EXPECT_EQ(settings.invertCameraX, expected.invertX);
    EXPECT_EQ(settings.invertCameraY, expected.invertY);
    EXPECT_EQ(settings.showFrameRate, expected.frameRate);
    EXPECT_EQ(settings.colorBlindPalette, expected.colorBlind);
    settings.invertCameraX = next.invertX;
    settings.invertCameraY = next.invertY;
    settings.showFrameRate = next.frameRate;
    settings.colorBlindPalette = next.colorBlind;
    settings.Save();
}

TEST(GameSettingsTest, TheSwitchesSurviveARestartBothWhenTurnedOnAndWhenTurnedOffAgain) {
    TempDir dir;
    SCOPED_TRACE("first run");
    // Each call's expected switches must equal the previous call's new ones; the first expects all
    // off because nothing has been saved yet. Across the runs invertCameraX goes on and then off,
    // while colorBlindPalette goes on, off and on again.
    Restart(dir, {false, false, false, false}, {true, false, true, true});
    SCOPED_TRACE("second run");
    Restart(dir, {true, false, true, true}, {false, true, true, false});
    SCOPED_TRACE("third run");
    Restart(dir, {false, true, true, false}, {false, true, true, true});
    SCOPED_TRACE("fourth run");
    Restart(dir, {false, true, true, true}, {false, true, true, true});
}

TEST(GameSettingsTest, ASwitchStoredAsNeitherOnNorOffReadsAsOff) {
    TempDir dir;
    {
        // The inner scope ends this store's lifetime before GameSettings opens the same directory.
        PreferenceStore store(dir.Path() / "settings");
        store.SetInt("invertCameraX", 7);
        store.SetInt("showFrameRate", -1);
        store.SetInt("colorBlindPalette", 2);
    }
    GameSettings settings(dir.Path());
    EXPECT_FALSE(settings.invertCameraX);
    EXPECT_FALSE(settings.showFrameRate);
    EXPECT_FALSE(settings.colorBlindPalette);
}

}  // namespace
}  // namespace scramble::testing
