#pragma once
// Steps the physics world by hand, once per frame, for scenes that switch the engine's automatic
// fixed stepping off.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class PhysicsSimulationUpdater : public Component {
public:
    void Update() override;
    /// The step length of this frame: the frame's delta time, never below 0.00001 seconds.
    float DeltaTime() const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
