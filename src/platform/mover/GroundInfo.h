#pragma once
#include "platform/math/Vec3.h"

namespace scramble {

class Collider;

/// What a ground probe found below a mover.
struct GroundInfo {
    Vec3 point;
    /// Unit surface normal at the point.
    Vec3 normal;
    Collider* collider = nullptr;
    /// The surface is walkable: not steeper than the mover's maximum floor angle.
    bool isOnFloor = false;
};

}  // namespace scramble
