#pragma once
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace scramble {

/// An on-screen joystick. The window feeds a drag (or keyboard, or a controller stick); the
/// autopilot feeds values directly. Values are -1..1.
class Joystick final : public Component {
public:
    bool snapX = false;
    bool snapY = false;
    /// Values below this magnitude read as 0.
    float deadZone = 0.1f;
    /// Scales the values read (the player's camera sensitivity on the look joystick); the raw input
    /// stays within -1..1. [Limit: >= 0]
    float sensitivity = 1;

    /// Horizontal value with the joystick's own snapping and sensitivity applied.
    float Horizontal() const { return Snapped(input.x, snapX) * sensitivity; }
    float Vertical() const { return Snapped(input.y, snapY) * sensitivity; }
    /// Raw input in -1..1 (clamped to the unit circle).
    void SetInput(float x, float y);
    Vec2 RawInput() const { return input; }
    /// Puts back a raw input exactly as RawInput gave it (a replay), bit for bit, without clamping.
    void RestoreInput(Vec2 raw) { input = raw; }
    void OnDisable() override { input = {0, 0}; }

private:
    float Snapped(float v, bool snap) const;
    Vec2 input{0, 0};
};

}  // namespace scramble
