#pragma once
// A cannon: one second after its stage is shown, and then every 10 to 16 whole seconds, it releases a
// projectile 4 units behind its muzzle, pushed out along its facing when isShoot is set. It fires
// whether or not the stage has started.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace scramble {

class Sequence;

class CannonObject : public Component {
public:
    /// Seconds from activation to the first shot.
    static constexpr float kFirstShotDelay = 1;
    /// Distance behind the cannon's position at which a projectile appears, in units.
    static constexpr float kSpawnBehind = 4;
    /// The push of a shot: a continuous force of this many newtons along the facing, for one step.
    static constexpr float kShootForce = 50;

    // Authored.
    /// What is launched: a template with a rigid body.
    TemplateRef projectileTemplate;
    /// Whether the projectile is pushed out or only released.
    bool isShoot = false;

    void Start() override;

    /// One shot: the projectile appears, under the cannon's parent, pushed or not. Returns it.
    SceneObject* Fire();

    static void Register(ComponentRegistry& registry);

private:
    Sequence Firing();
};

}  // namespace scramble
