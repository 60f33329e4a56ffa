#pragma once
// A volume at a gap: a bot entering it while the stage runs gives up navigation and jumps, most of
// the time (EnemyObject::ChanceJump). Before the start it does nothing.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class ChanceJumpTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
