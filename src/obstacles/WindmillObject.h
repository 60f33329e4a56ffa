#pragma once
// Spins its object about its z axis at a fixed rate, from the moment its stage is shown.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class WindmillObject final : public Component {
public:
    // Authored.
    /// Spin about the z axis, in degrees per second.
    float speedRotation = 20;

    void Update() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
