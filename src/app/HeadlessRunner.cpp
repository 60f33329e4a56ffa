#include "app/HeadlessRunner.h"

#include <cstdio>

namespace scramble {

int HeadlessRunner::Run() {
    if (auto started = app.StartGame(); !started) {
        std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", started.Message().c_str());
        return 3;
    }
    Engine& engine = app.GetEngine();
    double limit = app.Options().seconds.value_or(60.0);
    while (engine.GetTime().time < limit - 1e-9) engine.Frame(kFrameTime);
    std::printf("scramble: ran %.1f s of game time in %lld frames\n", engine.GetTime().time,
                static_cast<long long>(engine.GetTime().frameCount));
    return 0;
}

}  // namespace scramble
