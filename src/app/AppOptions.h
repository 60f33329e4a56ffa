#pragma once
// The command line of `scramble`. Every flag any front end understands is parsed here, so that a bad
// argument ends the run with status 2 and one message before anything starts.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene/Expected.h"

namespace scramble {

struct AppOptions {
    /// Game time a headless run may be asked to last, seconds: a day, far beyond any game.
    static constexpr double kMaxSeconds = 86400;
    /// Latest moment of a round a screenshot may show, seconds: a round still open after this long
    /// counts as stuck.
    static constexpr double kMaxAt = 600;
    /// Sides of a window or screenshot, pixels: 8192 is the largest frame buffer the renderer asks of
    /// every driver, and a frame that size already takes a quarter of a gigabyte to read back.
    static constexpr int kMinSide = 64, kMaxSide = 8192;

    bool headless = false;
    bool help = false;
    /// Print the build's version id and stop.
    bool version = false;
    uint64_t seed = 1;
    bool seedGiven = false;
    /// Stop after this many seconds of game time (headless), or none.
    std::optional<double> seconds;
    bool testing = false;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::filesystem::path reportFile;
    /// Headless: games to play in a row.
    int games = 1;
    /// Headless: "auto" (the autopilot plays) or "idle" (never touches the controls).
    std::string player = "auto";
    /// Play only this stage, as round `round`.
    std::string stage;
    int round = 0;
    bool listStages = false;
    /// A language name of the country table ("English"), instead of the environment's.
    std::string lang;
    /// Pace a headless run to the wall clock.
    bool realtime = false;
    std::string countryUrl;
    /// The offline ad network's interstitial cap in seconds (0: none), or its own default.
    std::optional<double> adCapSeconds;
    /// Render one frame to this PNG and stop.
    std::filesystem::path screenshot;
    std::string screen;
    std::optional<double> at;
    /// The screenshot shows the course from above and behind its start, without the interface and the
    /// contestants, instead of the player's view.
    bool overview = false;
    int width = 1280, height = 720;
    /// Render a span of round `round` (1 unless given) to this video file, with its sound, and stop.
    std::filesystem::path clip;
    /// With --clip: the span, seconds of the round's clock (from the count-down's end).
    double clipFrom = 0, clipTo = 20;
    /// With --clip: frames per second, 30 or 60.
    int fps = 30;
    /// With --clip: the contestant the view follows, "player" or "bot N", else (empty) the game's own
    /// camera; `followBot` is N, 0 for the player.
    std::string follow;
    int followBot = 0;
    /// Play this recorded game back (in the window, or re-simulated with --headless).
    std::filesystem::path replayFile;
    /// Record the game under <data dir>/replays/; off for a playback, which is no new game.
    bool recordReplay = true;
};

/// Parses argv; the error names the bad argument and what it takes.
Expected<AppOptions> ParseAppOptions(int argc, char** argv);
/// The --help text.
std::string AppUsage();

}  // namespace scramble
