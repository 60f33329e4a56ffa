#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Below the course: a fallen contestant goes back to its last checkpoint; loose objects vanish.
class DeathObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    /// Sends a contestant (the player or a bot) back to its last checkpoint; false for anything else.
    static bool SendBack(SceneObject& entering);
};

}  // namespace scramble
