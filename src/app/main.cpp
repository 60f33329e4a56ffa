// scramble: the game. A window where there is a display; --headless plays without one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/AppOptions.h"
#include "app/BuildInfo.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayPlayer.h"
#ifdef SCRAMBLE_HAS_WINDOW
#include "app/ClipRecorder.h"
#include "app/SeededClipSource.h"
#include "app/WindowedRunner.h"
#endif

namespace {

// A round the player asked to watch again on the statistics screen: the recording and the round.
struct WatchAgain {
    std::filesystem::path file;
    int round = 0;
};

[[maybe_unused]] int RefuseClip() {
    std::fprintf(stderr,
                 "scramble: --clip renders with the windowed front end, which this build leaves out\n");
    return 2;
}

// Picks the front end for a booted game: the window unless --headless (or a build without one).
int RunFrontEnd(scramble::GameApp& app, std::optional<WatchAgain>& watch) {
#ifdef SCRAMBLE_HAS_WINDOW
    if (!app.Options().clip.empty()) {
        scramble::SeededClipSource source(app);
        scramble::ClipRecorder recorder(app, source);
        return recorder.Run();
    }
    if (!app.Options().headless) {
        scramble::WindowedRunner runner(app);
        int status = runner.Run();
        if (const auto& asked = runner.WatchAgainRequest()) watch = WatchAgain{asked->file, asked->round};
        return status;
    }
#endif
    if (!app.Options().clip.empty()) return RefuseClip();
    scramble::HeadlessRunner runner(app);
    return runner.Run();
}

// --replay FILE: plays a recorded game back, in a fresh data folder that holds the saved data the
// game began with (the player's own is never touched), removed at the end.
// From "WATCH AGAIN", it starts at `startRound` and sets `leftWatching` when the viewer goes back.
int PlayReplay(const scramble::AppOptions& given, int startRound = 0, bool* leftWatching = nullptr) {
    using namespace scramble;
#ifndef SCRAMBLE_HAS_WINDOW
    if (!given.clip.empty()) return RefuseClip();
#endif
    std::filesystem::path assets = given.assetsDir.empty() ? GameApp::DefaultAssetsDir() : given.assetsDir;
    auto replay = ReplayPlayer::Load(given.replayFile, assets);
    if (!replay) {
        std::fprintf(stderr, "scramble: cannot play the replay: %s\n", replay.Message().c_str());
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "scramble-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "scramble: cannot make a folder for the replay's saved data\n");
        return 2;
    }
    std::filesystem::path dataDir = pattern;
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code error;
            std::filesystem::remove_all(dir, error);
        }
    } cleanup{dataDir};
    AppOptions base = given;
    base.assetsDir = assets;
    // A round behind the one shown starts the replay again in a fresh game (with fresh saved data)
    // and plays fast to it.
    for (int run = 1;; ++run) {
        auto options = ReplayPlayer::OptionsFor(replay.Value(), base, dataDir / std::to_string(run));
        if (!options) {
            std::fprintf(stderr, "scramble: %s\n", options.Message().c_str());
            return 2;
        }
        GameApp app(options.Value());
        if (auto booted = app.Boot(); !booted) {
            std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", booted.Message().c_str());
            return 3;
        }
        ReplayPlayer player(app, replay.Value());
#ifdef SCRAMBLE_HAS_WINDOW
        // The round asked for counts over the whole recording, as the viewer's do; the options'
        // own round is now the recorded one (a --stage game's).
        if (!given.clip.empty()) {
            SeededClipSource source(app);
            source.PlayBack(player, given.round);
            ClipRecorder recorder(app, source);
            return recorder.Run();
        }
        if (!given.headless) {
            WindowedRunner runner(app);
            int status = runner.Watch(player, startRound);
            if (runner.RewindRound()) {
                startRound = runner.RewindRound();
                continue;
            }
            if (leftWatching) *leftWatching = runner.LeftWatching();
            return status;
        }
#endif
        HeadlessRunner runner(app);
        runner.PlayBack(player);
        return runner.Run();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace scramble;
    auto parsed = ParseAppOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "scramble: %s\n", parsed.Message().c_str());
        return 2;
    }
    AppOptions options = parsed.Value();
    if (options.help) {
        std::cout << AppUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "scramble " << BuildInfo::Version() << '\n';
        return 0;
    }
    if (!options.replayFile.empty()) return PlayReplay(options);
#ifdef SCRAMBLE_HAS_WINDOW
    // A screenshot plays a game forward; it must never touch the player's saved game.
    WindowedRunner::PrepareOptions(options);
#endif
    if (options.listStages) {
        auto catalogue = GameApp(options).LoadCatalogue();
        if (!catalogue) {
            std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", catalogue.Message().c_str());
            return 3;
        }
        std::cout << catalogue.Value().Listing();
        return 0;
    }
    // "WATCH AGAIN" ends the game's session for the replay (one game at a time in a process); going
    // back from the replay starts a new session at the menu.
    for (;;) {
        std::optional<WatchAgain> watch;
        int status;
        {
            GameApp app(options);
            if (auto booted = app.Boot(); !booted) {
                std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", booted.Message().c_str());
                return 3;
            }
            status = RunFrontEnd(app, watch);
        }
        if (!watch) return status;
        AppOptions replay = options;
        replay.replayFile = watch->file;
        bool isBack = false;
        int watched = PlayReplay(replay, watch->round, &isBack);
        if (!isBack) return watched;
    }
}
