#pragma once
// A rotating sweeper: turns about the vertical axis while the stage runs, faster every frame.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class JumpObject : public Component {
public:
    // Authored.
    /// Spin about the vertical axis, in degrees per second; grows during the stage.
    float speedRotate = 0;
    /// Added to speedRotate once per frame (not scaled by the frame time), in degrees per second.
    float increaseSpeed = 0;
    /// Whether the spin speeds up.
    bool isIncrease = true;

    void Update() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
