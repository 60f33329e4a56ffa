#pragma once
// A bumper: kicks a contestant away from the point of contact with a random strength.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct Collision;

class BounceObject : public Component {
public:
    /// The kick's strength is a whole number drawn from kMinStrength to kMaxStrength, both included.
    static constexpr int kMinStrength = 500;
    static constexpr int kMaxStrength = 899;
    /// Radius of the kick around the contact point, in units.
    static constexpr float kRadius = 1;

    // Live state.
    /// The strength of the last kick (0 before the first).
    int lastStrength = 0;

    void OnCollisionEnter(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
