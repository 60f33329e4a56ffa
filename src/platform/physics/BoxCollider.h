#pragma once
#include "platform/physics/Collider.h"

namespace scramble {

/// A box centred on `center`.
class BoxCollider : public Collider {
public:
    /// Full lengths along local x, y and z, before the object's scale.
    Vec3 size{1, 1, 1};

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
};

}  // namespace scramble
