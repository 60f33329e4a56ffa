#pragma once
#include "platform/math/Vec3.h"

namespace scramble {

class Collider;

/// A surface met during a move.
struct MoveContact {
    /// World point of the contact.
    Vec3 position;
    /// Unit surface normal, pointing towards the mover.
    Vec3 normal;
    Collider* collider = nullptr;
};

}  // namespace scramble
