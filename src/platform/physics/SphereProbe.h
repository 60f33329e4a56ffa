// A contact test of a sphere placed in the physics world, for queries that want to know what it
// touches: the world's sphere overlap, the camera's test for course geometry.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/math/Vec3.h"

namespace scramble {

class PhysicsWorld;

/// Told each contact point of the sphere, as any ContactResultCallback. Against a compound body
/// (every Rigidbody) Bullet reports the body first and the sphere second: `probe`, the sphere's
/// object while the test runs, tells which side of a point is the sphere's.
struct SphereProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    /// Syncs the world and runs Bullet's contact test of a sphere of `radius` at `centre`.
    void Test(PhysicsWorld& world, const Vec3& centre, float radius);
};

}  // namespace scramble
