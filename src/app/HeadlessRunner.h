#pragma once
// Plays the game without a window at a fixed frame time, so that a run is a pure function of its seed
// and inputs.
#include "app/GameApp.h"

namespace scramble {

class HeadlessRunner {
public:
    explicit HeadlessRunner(GameApp& app) : app(app) {}
    /// Runs until --seconds of game time have passed or the requested games are over; the exit status.
    int Run();

    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    GameApp& app;
};

}  // namespace scramble
