#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Below the course: a fallen contestant goes back to its last checkpoint; loose objects vanish.
class DeathObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scramble
