#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// The convex hull of the points of the object's MeshHolder mesh (hexagon tiles, wedges). Without a
/// MeshHolder the hull is the unit box.
class ConvexHullCollider : public Collider {
public:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace scramble
