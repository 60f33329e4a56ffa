#pragma once
// A sticky surface: contestants touching it move at speed 2, and at speed 5 once they leave it.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct Collision;

class SlowObject : public Component {
public:
    /// Move speed (and agent speed) while touching the surface, in units per second.
    static constexpr float kSlowSpeed = 2;
    /// Move speed (and agent speed) written when the contact ends, whatever it was before.
    static constexpr float kRestoredSpeed = 5;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);

private:
    static void SetSpeed(SceneObject& contestant, float speed);
};

}  // namespace scramble
