// scramble: the game. A window where there is a display; --headless plays without one.
#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "app/BuildInfo.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#ifdef SCRAMBLE_HAS_WINDOW
#include "app/ClipRecorder.h"
#include "app/SeededClipSource.h"
#include "app/WindowedRunner.h"
#endif

namespace {

// Picks the front end for a booted game: the window unless --headless (or a build without one).
int RunFrontEnd(scramble::GameApp& app) {
#ifdef SCRAMBLE_HAS_WINDOW
    if (!app.Options().clip.empty()) {
        scramble::SeededClipSource source(app);
        scramble::ClipRecorder recorder(app, source);
        return recorder.Run();
    }
    if (!app.Options().headless) {
        scramble::WindowedRunner runner(app);
        return runner.Run();
    }
#endif
    if (!app.Options().clip.empty()) {
        std::fprintf(stderr,
                     "scramble: --clip renders with the windowed front end, which this build leaves out\n");
        return 2;
    }
    scramble::HeadlessRunner runner(app);
    return runner.Run();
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
#ifdef SCRAMBLE_HAS_WINDOW
    // A screenshot plays a game forward; it must never touch the player's saved game.
    WindowedRunner::PrepareOptions(options);
#endif
    GameApp app(options);
    if (options.listStages) {
        auto catalogue = app.LoadCatalogue();
        if (!catalogue) {
            std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", catalogue.Message().c_str());
            return 3;
        }
        std::cout << catalogue.Value().Listing();
        return 0;
    }
    if (auto booted = app.Boot(); !booted) {
        std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", booted.Message().c_str());
        return 3;
    }
    return RunFrontEnd(app);
}
