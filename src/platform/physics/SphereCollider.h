#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// A sphere; the largest axis of the world scale scales its radius.
class SphereCollider : public Collider {
public:
    /// Radius before the object's scale. [Limit: > 0]
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace scramble
