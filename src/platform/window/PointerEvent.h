#pragma once
#include <cstdint>

namespace scramble {

/// A press, drag or release of the mouse or of one finger, in window pixels from the top left.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    /// kMouse for the mouse; a finger's own id otherwise.
    int64_t pointer;
    Phase phase;
    float x, y;

    static constexpr int64_t kMouse = -1;
};

}  // namespace scramble
