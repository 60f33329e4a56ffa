#pragma once
// A push pad: throws a contestant up and along the pad's facing.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct Collision;

class JumpPushObject : public Component {
public:
    /// The throw is this impulse times (up + the pad's forward).
    static constexpr float kImpulse = 10;

    void OnCollisionEnter(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
