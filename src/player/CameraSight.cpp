#include "player/CameraSight.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereProbe.h"
#include "platform/scene/Transform.h"

namespace scramble {

namespace {
// The thinnest sweep the world takes: a line of sight against course geometry alone.
constexpr float kSightRadius = 0.01f;

// The one collider a Bullet object can stand for, or nullptr when it may stand for several (a body
// of many parts) or for none.
const Collider* SoleCollider(const btCollisionObject* o) {
    const Collider* first = PhysicsWorld::ColliderOf(o, 0);
    const Collider* second = PhysicsWorld::ColliderOf(o, 1);
    return !second || second == first ? first : nullptr;
}

// The world's sphere overlap (the same probe, the same pairs, the same contact test) asked only
// whether course geometry is among the answers. Objects that cannot be course geometry (the
// contestants, whose capsule holds the avatar's chest and head every frame, and triggers) are
// passed over before their narrow phase, and the rest once the answer is known: the narrow phase
// of one pair never depends on another's, so the answer is the one the full list would give.
struct CourseOverlap : SphereProbe {
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (found) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsWorld::ColliderOf(o, 0)) return false;  // not ours, or a body of no parts
        const Collider* sole = SoleCollider(o);
        return !sole || CameraSight::IsCourseGeometry(*sole);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const Collider* c = probeFirst ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1)
                                       : PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
        if (c && CameraSight::IsCourseGeometry(*c)) found = true;
        return 0;
    }
};
}  // namespace

bool CameraSight::InCourseGeometry(PhysicsWorld& world, const Vec3& point, float radius) {
    CourseOverlap overlap;
    overlap.Test(world, point, radius);
    return overlap.found;
}

bool CameraSight::IsCourseGeometry(const Collider& c) {
    if (c.isTrigger) return false;
    const Rigidbody* body = c.AttachedRigidbody();
    return !body || !body->Driver();
}

CameraSight CameraSight::Of(PhysicsWorld& world, const Vec3& lens, const Transform& avatar) {
    CameraSight sight;
    sight.inside = InCourseGeometry(world, lens, kLensRadius);
    sight.buried = InCourseGeometry(world, avatar.Position() + avatar.Up() * kChest, kLensRadius) &&
                   InCourseGeometry(world, avatar.Position() + avatar.Up() * kHead, kLensRadius);
    if (sight.buried) return sight;

    // Hidden takes every line blocked, so the lines may be tried in any order: the head's first, as
    // it is the one most often clear and its sweep passes farthest from the floor.
    sight.hidden = true;
    for (float height : {kHead, kChest, kFeet}) {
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
