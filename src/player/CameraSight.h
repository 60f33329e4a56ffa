#pragma once
// What the player sees of the avatar through a lens: whether course geometry hides it whole, and
// whether the lens itself sits inside geometry. The headless watcher counts both frame by frame; the
// camera's tests read them too. Only course geometry counts (static, kinematic and dynamic
// colliders): triggers are invisible and contestants fade when they come between lens and avatar.
#include "platform/math/Vec3.h"

namespace scramble {

class Collider;
class PhysicsWorld;
class Transform;

struct CameraSight {
    /// Course geometry blocks every line from the lens to the avatar's feet, chest and head, while
    /// the avatar is not buried.
    bool hidden = false;
    /// The avatar's chest and head are inside course geometry (a block has run over it): no lens
    /// anywhere could show it, so this is a fault of the course and not of the camera.
    bool buried = false;
    /// A small sphere at the lens (about the near plane's size) overlaps solid course geometry.
    bool inside = false;

    /// Heights above the avatar's feet of the points looked for, and the lens probe's radius.
    static constexpr float kFeet = 0.3f, kChest = 1.0f, kHead = 1.7f;
    static constexpr float kLensRadius = 0.1f;

    static CameraSight Of(PhysicsWorld& world, const Vec3& lens, const Transform& avatar);
    /// Whether course geometry overlaps the sphere: the world's OverlapSphere with only course
    /// geometry kept, answered without the narrow phase of what cannot count.
    static bool InCourseGeometry(PhysicsWorld& world, const Vec3& point, float radius);
    /// What can hide the avatar or hold the lens: solid colliders that no contestant drives.
    static bool IsCourseGeometry(const Collider& c);
};

}  // namespace scramble
