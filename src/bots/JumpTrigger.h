#pragma once
// A volume in front of a ledge or a see-saw: every bot entering it (stage running or not) gets a jump
// request, answered at its next grounded frame. With see-saws behind it, the bot also waits inside
// the volume until one of them is level enough to land on (EnemyObject's see-saw wait); leaving the
// volume ends the wait.
//
// The bot holds this trigger's own array, not a copy. So that no bot is left holding it, destroying
// the trigger ends the wait of every bot that still does.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class EnemyObject;
class SeeSawObject;

class JumpTrigger : public Component {
public:
    // Authored
    /// The see-saws behind this trigger; may be empty.
    std::vector<Ref<SeeSawObject>> seeSawObjects;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDestroy() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
