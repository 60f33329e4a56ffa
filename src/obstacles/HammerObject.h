#pragma once
// A hammer head that throws whatever contestant it hits, up and away from it. It stays as it is.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct Collision;

class HammerObject : public Component {
public:
    /// The throw: strength, radius and upward lift of the explosion impulse at hammer position + up.
    static constexpr float kStrength = 50;
    static constexpr float kRadius = 5;
    static constexpr float kUpwardLift = 6;

    void OnCollisionEnter(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
