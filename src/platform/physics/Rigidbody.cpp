/*
 * Routes velocity, forces and blasts to whatever currently moves the body. With a driver set, they
 * change pushVelocity; a simulated Bullet body takes them directly; otherwise linear changes
 * gather in pendingVelocity. AddExplosionForce ends in AddForce, which ends in Impulse, except
 * that a plain Force on a simulated body goes to Bullet's own force sum. Joining and leaving the
 * PhysicsWorld follows enabling and disabling, and move targets are only recorded here, not
 * applied.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/FieldRules.h"

#include <BulletDynamics/btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

// Out of line: the Bullet members are incomplete types in the header.
Rigidbody::Rigidbody() = default;

// PhysicsWorld lists bodies by raw pointer, so a body that still has a world takes itself out
// before it dies.
Rigidbody::~Rigidbody() {
    if (world) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->RemoveBody(*this);
}

// The driver is checked first because a driven body may have a Bullet body too, whose velocity is
// not the push velocity.
Vec3 Rigidbody::Velocity() const {
    if (driver) return pushVelocity;
    if (body && IsDynamic()) return ToVec3(body->getLinearVelocity());
    return pendingVelocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (driver) {
        pushVelocity = v;
        return;
    }
    // Stored in either case, so a body without a Bullet body still reads it back through Velocity.
    pendingVelocity = v;
    if (body && IsDynamic()) {
        body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body for a new velocity; without this it could stay
        // where it rests.
        body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    // Bullet works in radians per second, this class in degrees: pi there is 180 here.
    if (body && IsDynamic()) return ToVec3(body->getAngularVelocity()) * kRadToDeg;
    return pendingAngular;
}

void Rigidbody::SetAngularVelocity(const Vec3& degreesPerSecond) {
    pendingAngular = degreesPerSecond;
    if (body && IsDynamic()) {
        body->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad));
        body->activate(true);
    }
}

// An impulse of 10 on mass 2 adds 5 units per second. The point matters only in the last branch;
// push and pending velocities take no turn from it.
void Rigidbody::Impulse(const Vec3& impulse, const Vec3* point) {
    if (isKinematic) return;
    float m = mass > 0 ? mass : 1;
    if (driver) {
        pushVelocity += impulse / m;
        return;
    }
    // appliedMode is what Bullet was last configured with, so a body just made dynamic still
    // collects here until it is 0.
    if (!body || appliedMode != 0) {
        pendingVelocity += impulse / m;
        return;
    }
    // Bullet expects the point as an offset from the centre of mass, not as a world position.
    if (point)
        body->applyImpulse(ToBt(impulse), ToBt(*point - ToVec3(body->getCenterOfMassPosition())));
    else
        body->applyCentralImpulse(ToBt(impulse));
    body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Impulse:
            Impulse(force, nullptr);
            return;
        case ForceMode::VelocityChange:
            // Impulse divides by the mass again: a change of 3 on mass 4 goes in as 12 and comes
            // out as 3.
            Impulse(force * m, nullptr);
            return;
        case ForceMode::Force:
            if (body && IsDynamic() && appliedMode == 0) {
                // Bullet clears accumulated forces after each step: one step's worth, as intended.
                body->applyCentralForce(ToBt(force));
                body->activate(true);
            } else {
                // The momentum one step of the force would give: 50 newtons over 0.02 seconds is
                // an impulse of 1.
                Impulse(force * GetEngine().GetTime().fixedDeltaTime, nullptr);
            }
            return;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    if (isKinematic) return;
    float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Impulse:
            Impulse(force, &point);
            return;
        case ForceMode::VelocityChange:
            Impulse(force * m, &point);
            return;
        case ForceMode::Force:
            if (body && IsDynamic() && appliedMode == 0) {
                body->applyForce(ToBt(force), ToBt(point - ToVec3(body->getCenterOfMassPosition())));
                body->activate(true);
            } else {
                Impulse(force * GetEngine().GetTime().fixedDeltaTime, &point);
            }
            return;
    }
}

// With strength 100, radius 4 and distance 1 the fall-off is 0.75 and the force 75. Lowering the
// centre changes only the direction, never the strength.
void Rigidbody::AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 position = MassCentre();
    float distance = Distance(position, centre);
    // A radius of 0 means no fall-off at all, as blasts authored without a range expect.
    float falloff = 1;
    if (radius > 0) {
        if (distance >= radius) return;
        falloff = 1 - distance / radius;
    }
    Vec3 from = centre - Vec3::Up() * upwardsModifier;
    Vec3 direction = (position - from).Normalized();
    // A body exactly at the lowered centre has no direction to be thrown in, so it goes straight
    // up.
    if (direction == Vec3::Zero()) direction = Vec3::Up();
    AddForce(direction * (strength * falloff), mode);
}

Vec3 Rigidbody::MassCentre() const {
    // The middle of the solid colliders, where a uniform body has its mass: for a contestant the
    // centre of its capsule, a unit above its feet.
    if (parts.empty()) return GetTransform().Position();
    Vec3 sum{};
    // Colliders count equally whatever their size: centres at x = 0 and x = 4 give 2.
    for (const Collider* c : parts) sum += c->GetTransform().TransformPoint(c->center);
    return sum / float(parts.size());
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The first call of either kind fills the other half from the current pose, so moving alone
    // does not turn the body; a later MoveRotation keeps this position.
    if (!hasMoveTarget) targetRotation = GetTransform().Rotation();
    hasMoveTarget = true;
    targetPosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!hasMoveTarget) targetPosition = GetTransform().Position();
    hasMoveTarget = true;
    targetRotation = rotation;
}

// The driver is not owned. A new one starts without leftover push, and the world is marked dirty
// because its Bullet body is built differently for a driven body.
void Rigidbody::SetDriver(RigidbodyDriver* d) {
    if (driver == d) return;
    if (d) pushVelocity = Vec3::Zero();
    driver = d;
    if (world) world->dirty = true;
}

void Rigidbody::Register(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass, Rules::Positive())
        .Field("drag", &Rigidbody::drag, Rules::NotNegative())
        .Field("angularDrag", &Rigidbody::angularDrag, Rules::NotNegative())
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("collisionDetection", &Rigidbody::collisionDetection)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

// Without a rigidbody the collider must be set.
SceneObject& Collision::BodyObject() const {
    return rigidbody ? rigidbody->Object() : collider->Object();
}

}  // namespace scramble
