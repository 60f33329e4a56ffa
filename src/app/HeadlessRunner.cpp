#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace scramble {

int HeadlessRunner::Run() {
    if (auto started = app.StartGame(); !started) {
        std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", started.Message().c_str());
        return 3;
    }
    Engine& engine = app.GetEngine();
    double limit = app.Options().seconds.value_or(60.0);
    auto wallStart = std::chrono::steady_clock::now();
    while (engine.GetTime().time < limit - 1e-9) {
        engine.Frame(kFrameTime);
        // --realtime: each frame ends no earlier than its moment on the wall clock, so network
        // answers and ad loads arrive at the game time they would in play.
        if (app.Options().realtime) {
            auto due = wallStart + std::chrono::duration<double>(engine.GetTime().unscaledTime);
            std::this_thread::sleep_until(due);
        }
    }
    std::printf("scramble: ran %.1f s of game time in %lld frames\n", engine.GetTime().time,
                static_cast<long long>(engine.GetTime().frameCount));
    return 0;
}

}  // namespace scramble
