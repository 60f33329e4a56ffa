#pragma once
// A hinged platform that turns stiff while anyone stands on it and levels itself out two seconds
// after the last one has left. A bot stepping on stops a pending levelling, and ends its own wait for
// a level see-saw.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class HingeJoint;
class Rigidbody;
struct Collision;

class SeeSawObject : public Component {
public:
    /// Angular drag while someone is on the see-saw, and while it is free.
    static constexpr float kOccupiedAngularDrag = 15;
    static constexpr float kFreeAngularDrag = 0;

    // Live state.
    /// The hinge on the see-saw's own object, taken at activation. Its angle is read by the bots.
    HingeJoint* hinge = nullptr;
    /// The bodies currently in contact (one entry per contact), tagged or not.
    std::vector<Ref<SceneObject>> seeSawObjectList;
    /// Seconds until the see-saw levels itself; -1 when no levelling is pending.
    float timer = 2;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    /// The live hinge angle in degrees (-180..180); 0 without a hinge.
    float HingeAngle() const;

    static void Register(ComponentRegistry& registry);

private:
    void SetAngularDrag(float drag);
    void StopSpin();
};

}  // namespace scramble
