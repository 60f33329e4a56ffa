#pragma once
// A volume that hands bots entering it (stage running or not) to their navigation agent. With a
// destination area it sends each bot to a random point of that area and makes its rigid body
// kinematic, so pushes no longer throw it off the line it is led along (for the rest of the stage:
// only the roster's placement at the next stage start, or the line-up, changes that again). Without
// one, the stage's rules say what it does (MinigameRules::SendFromTrigger): the hidden path sends
// bots to the newest tile found, the match floors switch navigation on, the coin arena and the daisy
// meadow send bots to a coin or the daisy (during the count-down the target waits in the bot's
// `position` for the first running frame). On every other stage a trigger without a destination does
// nothing.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class EnemyObject;

class NavMeshActiveTrigger : public Component {
public:
    /// Fraction of the destination area's world scale a bot may land off its centre, either way.
    static constexpr float kAreaFraction = 0.5f;

    // Authored
    /// The area to send bots to: its position is the centre, its world scale in x and z the extent.
    /// Optional.
    Ref<SceneObject> destinationTransform;

    void OnTriggerEnter(Collider& other) override;

    /// What a bot entering the volume gets (the trigger's rule, callable without a physics contact).
    void Send(EnemyObject& bot);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
