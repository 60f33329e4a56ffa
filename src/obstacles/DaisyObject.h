#pragma once
// The wandering daisy of the daisy meadow: walks to a new random point of its meadow every 1 to 3
// seconds from the moment its stage is shown, and reports every contestant entering its volume as in
// the goal. It never stops or hides; every new touch reports again.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class NavAgent;

class DaisyObject : public Component {
public:
    // Authored.
    /// The meadow: its position is the centre, its world scale in x and z the extent.
    Ref<SceneObject> moveTransform;
    /// The daisy's own agent. Defaults to the one on the daisy's object.
    Ref<NavAgent> navMeshAgent;

    // Live state.
    /// Seconds until the next destination; drawn anew at activation.
    float moveTimer = 5;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void Register(ComponentRegistry& registry);

private:
    void Wander();
};

}  // namespace scramble
