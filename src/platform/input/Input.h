#pragma once
// Keys, the virtual "Jump" button and the back key, as one frame sees them. The window (SDL events),
// the headless autopilot and tests feed it; the frame latches what went down at its start, so that
// "went down this frame" is the same for every component.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scene/Engine.h"

namespace scramble {

enum class Key : uint8_t { Escape, Space, Enter, W, A, S, D, Up, Down, Left, Right, Q, E, P, Count };

class Input : public EngineSystem {
public:
    /// The input of the current engine, or nullptr when none was added.
    static Input* Current();

    /// Held during this frame.
    bool GetKey(Key key) const { return held[size_t(key)]; }
    /// Went down at the start of this frame.
    bool GetKeyDown(Key key) const { return down[size_t(key)]; }
    /// The virtual buttons: "Jump" (Space, a controller's south button), "Cancel" (Escape, a
    /// controller's east or back button, the system's back key).
    bool GetButtonDown(std::string_view button) const;
    bool GetButton(std::string_view button) const;

    /// A press or release from the platform; takes effect at the next frame's start.
    void SetKey(Key key, bool pressed);
    /// A press that lasts exactly one frame (a tap).
    void TapKey(Key key);

    void BeginFrame() override;

private:
    std::array<bool, size_t(Key::Count)> held{}, down{}, pending{}, taps{};
};

}  // namespace scramble
