/*
 * Ties a collider's membership in the current physics world to its enabling; the world sets and
 * clears `world`, and builds the Bullet objects later, in its next rebuild.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
uint32_t gNextColliderId = 1;
}

Collider::Collider() : id(gNextColliderId++) {}

Collider::~Collider() {
    // Scene teardown destroys objects without OnDisable; leave the world quietly then.
    if (world) world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

void Collider::Refresh() {
    // This flag makes the rebuild replace the shape even at an unchanged scale; the world's flag
    // makes Sync run that rebuild.
    shapeDirty = true;
    if (world) world->dirty = true;
}

SceneObject& Collision::Object() const {
    return collider->Object();
}

}  // namespace scramble
