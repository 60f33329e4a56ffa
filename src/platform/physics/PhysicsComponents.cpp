/*
 * Gives the component registry the names and authored fields of the collider kinds, then has
 * Rigidbody and HingeJoint register their own.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/scene/FieldRules.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace scramble {

void RegisterPhysicsComponents(ComponentRegistry& r) {
    // isTrigger and center belong to Collider, yet every kind lists them itself: a new authored
    // field in the base has to be added to all six blocks.
    r.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size);
    r.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius, Rules::Positive());
    // The height may be 0 while the radius may not: below 2 x radius the capsule is a sphere, so
    // radius 0.5 with height 0 still has a diameter of 1.
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius, Rules::Positive())
        .Field("height", &CapsuleCollider::height, Rules::NotNegative())
        .Field("direction", &CapsuleCollider::direction);
    // A cylinder has no caps to give it thickness at height 0, so here the height must be positive
    // too.
    r.Register<CylinderCollider>("CylinderCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CylinderCollider::radius, Rules::Positive())
        .Field("height", &CylinderCollider::height, Rules::Positive());
    // No size fields: the hull takes its points from the object's mesh.
    r.Register<ConvexHullCollider>("ConvexHullCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    r.Register<MeshCollider>("MeshCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    Rigidbody::Register(r);
    HingeJoint::Register(r);
}

}  // namespace scramble
