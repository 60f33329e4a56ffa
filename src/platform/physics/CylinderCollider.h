#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// An upright cylinder along local y (the "cylinder" mesh: diameter 1, height 1 at the defaults).
class CylinderCollider : public Collider {
public:
    /// Radius before scale. [Limit: > 0]
    float radius = 0.5f;
    /// Full height before scale. [Limit: > 0]
    float height = 1;

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace scramble
