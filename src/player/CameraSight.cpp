#include "player/CameraSight.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace scramble {

namespace {
// The thinnest sweep the world takes: a line of sight against course geometry alone.
constexpr float kSightRadius = 0.01f;

bool InGeometry(PhysicsWorld& world, const Vec3& point) {
    for (const Collider* c : world.OverlapSphere(point, CameraSight::kLensRadius))
        if (CameraSight::IsCourseGeometry(*c)) return true;
    return false;
}
}  // namespace

bool CameraSight::IsCourseGeometry(const Collider& c) {
    if (c.isTrigger) return false;
    const Rigidbody* body = c.AttachedRigidbody();
    return !body || !body->Driver();
}

CameraSight CameraSight::Of(PhysicsWorld& world, const Vec3& lens, const Transform& avatar) {
    CameraSight sight;
    sight.inside = InGeometry(world, lens);
    sight.buried = InGeometry(world, avatar.Position() + avatar.Up() * kChest) &&
                   InGeometry(world, avatar.Position() + avatar.Up() * kHead);
    if (sight.buried) return sight;

    sight.hidden = true;
    for (float height : {kFeet, kChest, kHead}) {
        Vec3 point = avatar.Position() + avatar.Up() * height;
        Vec3 line = point - lens;
        float length = line.Length();
        RaycastHit hit;
        // Stopping a hair short keeps a floor right under the point from counting.
        if (length < 2 * kSightRadius ||
            !world.SphereCast(lens, kSightRadius, line, length - 2 * kSightRadius, hit)) {
            sight.hidden = false;
            break;
        }
    }
    return sight;
}

}  // namespace scramble
