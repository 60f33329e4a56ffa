#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// The triangles of the object's MeshHolder mesh, for static scenery. A triangle mesh is never part of
/// a body: it always acts as a static collider that follows its object's transform.
class MeshCollider : public Collider {
public:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool CanMove() const override { return false; }
};

}  // namespace scramble
