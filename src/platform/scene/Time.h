#pragma once
#include <cstdint>

namespace scramble {

/// The engine's clocks for the current frame.
struct Time {
    /// Seconds of game time this frame: the frame's real length times timeScale.
    float deltaTime = 0;
    /// The frame's real length in seconds.
    float unscaledDeltaTime = 0;
    /// Game time since start, in seconds.
    double time = 0;
    /// Real time since start, in seconds (the sum of unscaled frame times).
    double unscaledTime = 0;
    /// Game-time multiplier; 0 pauses game time. [Limit: >= 0]
    float timeScale = 1;
    /// Length of one physics step in seconds.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// The frame is suspended (Engine::SuspendGame): deltaTime is 0 and no game code runs in it.
    bool isSuspended = false;
    /// Frames completed since start.
    int64_t frameCount = 0;
};

}  // namespace scramble
