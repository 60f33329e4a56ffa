#pragma once
// A bomb: the first contestant to touch it arms it, and one second later it blasts every contestant
// within its radius, then disappears.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace scramble {

class Collider;
struct Collision;

class BombObject : public Component {
public:
    /// Upward lift of the blast, in units.
    static constexpr float kUpwardLift = 6;
    /// Seconds from arming to the blast.
    static constexpr float kFuseSeconds = 1;
    /// Seconds the explosion effect stays.
    static constexpr float kEffectSeconds = 5;

    // Authored.
    /// Radius of the blast query and of the explosion force, in units.
    float bombRadius = 6;
    /// Strength of the blast (an impulse at the centre, falling off to zero at the radius).
    float bombForce = 400;
    /// The visual effect spawned at the blast.
    TemplateRef explosionTemplate;

    // Live state.
    /// Armed by the first qualifying contact; never cleared.
    bool hasExploded = false;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    /// The blast: effect, push of every contestant collider in range, then the bomb hides.
    void Detonate();

    static void Register(ComponentRegistry& registry);

private:
    void Arm(const SceneObject& toucher);
};

}  // namespace scramble
