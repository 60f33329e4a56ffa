#pragma once
// What a contact handler is told about the other side of a contact.
#include <span>

#include "platform/math/Vec3.h"

namespace scramble {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    /// World position on the other collider's surface.
    Vec3 point;
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec3 normal;
    /// Gap between the two surfaces; negative while they overlap. World units. At most the contact
    /// offset when a contact begins; a contestant's lasting contact reaches up to PhysicsWorld::kContactKeep.
    float separation = 0;
};

/// Passed to OnCollisionEnter / Stay / Exit. Valid only during the call: keep copies, not the span.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The rigid body the other collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// Contact points of this physics step; empty for an ending contact.
    std::span<const ContactPoint> contacts;

    /// The object of the other collider.
    SceneObject& Object() const;
    /// The object carrying the other side's rigid body, else the other collider's object.
    SceneObject& BodyObject() const;
};

}  // namespace scramble
