#pragma once
// Keys, the virtual "Jump" button and the back key, as one frame sees them. The window (SDL events),
// the headless autopilot and tests feed it; the frame latches what went down at its start, so that
// "went down this frame" is the same for every component.
//
// Presses are latched between frames: a key pressed and let go again before the next frame starts
// (a quick tap at a low frame rate) still went down in that frame and is held for it, and a key let
// go and pressed again between two frames went down once more.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scene/Engine.h"

namespace scramble {

enum class Key : uint8_t { Escape, Space, Enter, W, A, S, D, Up, Down, Left, Right, Q, E, P, F3, Count };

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

    /// A press or release from the platform; takes effect at the next frame's start. A press of a key
    /// already down (a second device on the same key) is no new press.
    void SetKey(Key key, bool pressed);
    /// A press that lasts exactly one frame (a tap), unless the key is also held.
    void TapKey(Key key);

    void BeginFrame() override;

    /// What this frame sees, one bit per key (bit `Key`): held, and went down. A replay keeps these.
    uint32_t HeldMask() const;
    uint32_t DownMask() const;
    /// Replaces what this frame sees (after BeginFrame), as a replay plays back what the recorded
    /// frame saw; what the platform reported meanwhile is left for the frames after.
    void ReplaceFrame(uint32_t heldMask, uint32_t downMask);

private:
    /// `pending`: the platform's state now; `pressed`: a press came since the last frame began.
    std::array<bool, size_t(Key::Count)> held{}, down{}, pending{}, pressed{};
};

}  // namespace scramble
