/*
 * Enters and leaves the physics world as the component is enabled and disabled; the world makes
 * the Bullet constraint in a rebuild, after the bodies it links.
 */
#include "platform/physics/HingeJoint.h"

#include <BulletDynamics/btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace scramble {

// Out of line: the Bullet members are incomplete types in the header.
HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (world) world->RemoveJoint(*this);
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (world) world->RemoveJoint(*this);
}

float HingeJoint::Angle() const {
    // A joint just added has no constraint until this rebuild, nor after it while a body it needs
    // is unbuilt: the angle then reads 0.
    if (world) world->Sync();
    return constraint ? constraint->getHingeAngle() * kRadToDeg : 0.0f;
}

void HingeJoint::Register(ComponentRegistry& registry) {
    registry.Register<HingeJoint>("HingeJoint")
        .Field("axis", &HingeJoint::axis)
        .Field("anchor", &HingeJoint::anchor)
        .Field("connectedBody", &HingeJoint::connectedBody);
}

}  // namespace scramble
