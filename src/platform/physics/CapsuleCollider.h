#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// A capsule: a cylinder with hemispherical caps, along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Radius of the caps and the cylinder, before scale. [Limit: > 0]
    float radius = 0.5f;
    /// Full length including both caps, before scale; below 2 x radius it is a sphere.
    float height = 2;
    /// Local axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    /// Radius and full height in world units, for the object's current world scale.
    void WorldSize(float& worldRadius, float& worldHeight) const;

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace scramble
