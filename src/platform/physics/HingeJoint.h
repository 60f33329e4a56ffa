#pragma once
// A hinge between this object's rigid body and another body (or the world when none is given).
#include <memory>

#include "platform/physics/Rigidbody.h"

class btHingeConstraint;

namespace scramble {

class HingeJoint : public Component {
public:
    // Authored.
    /// Hinge axis in this object's local space.
    Vec3 axis{1, 0, 0};
    /// Hinge point in this object's local space.
    Vec3 anchor{};
    /// The other body; none hinges the body to the world.
    Ref<Rigidbody> connectedBody;

    HingeJoint();
    ~HingeJoint() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The live hinge angle in degrees, 0 where the joint was made, in -180..180.
    float Angle() const;

    static void Register(ComponentRegistry& registry);

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    btRigidBody* builtA = nullptr;
    btRigidBody* builtB = nullptr;
};

}  // namespace scramble
