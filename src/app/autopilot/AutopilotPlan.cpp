#include "app/autopilot/AutopilotPlan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CheckpointObject.h"
#include "player/GoalObject.h"

namespace scramble {

namespace {
// A waypoint counts as passed once the avatar is this far beyond it along the course.
constexpr float kPassedMargin = 0.75f;
// How deep below a probe point the floor is looked for.
constexpr float kProbeDepth = 3.5f;
}  // namespace

AutopilotCourse AutopilotCourse::Read(StageObject& stage) {
    AutopilotCourse course;
    course.stage = &stage;
    SceneObject& root = stage.Object();
    Transform* axis = root.transform.Find("CamyTest");
    course.forward = axis ? autopilot::Flat(axis->Forward()).Normalized() : Vec3::Forward();
    if (course.forward.Length() < 0.5f) course.forward = Vec3::Forward();

    for (CheckpointObject* checkpoint : root.GetComponentsInChildren<CheckpointObject>())
        course.waypoints.push_back(checkpoint->Object().transform.Position());
    for (GoalObject* goal : root.GetComponentsInChildren<GoalObject>())
        course.waypoints.push_back(goal->Object().transform.Position());
    const Vec3 forward = course.forward;
    std::stable_sort(course.waypoints.begin(), course.waypoints.end(),
                     [forward](const Vec3& a, const Vec3& b) { return Dot(a, forward) < Dot(b, forward); });
    CheckpointObject* first = stage.firstCheckpointObject.Get();
    course.centre = first ? first->Object().transform.Position() : root.transform.Position();
    return course;
}

Vec3 AutopilotCourse::RaceTarget(const Vec3& position) const {
    if (waypoints.empty()) return position + forward * 10.0f;
    float along = Dot(position, forward);
    for (const Vec3& point : waypoints)
        if (Dot(point, forward) > along + kPassedMargin) return point;
    return waypoints.back();
}

AutopilotPlan::AutopilotPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : course(std::move(course)), style(style), random(random) {}

namespace autopilot {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return Flat(a - b).Length();
}

Vec3 Rotated(const Vec3& v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

namespace {
// The world's ray (PhysicsWorld::Raycast on every layer stops at what IsSolid names) asked only
// whether it stops at all. Until a hit the search goes exactly as the nearest-hit search would;
// after one the answer is known and the rest of the world is passed over.
struct AnySolidHit : btCollisionWorld::RayResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !hasHit() &&
               PhysicsWorld::IsSolid(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return result.m_hitFraction;
    }
};
}  // namespace

bool FloorBelow(PhysicsWorld& physics, const Vec3& point) {
    physics.Sync();
    const Vec3 origin = point + Vec3{0, 1.0f, 0};
    const btVector3 from = ToBt(origin), to = ToBt(origin + Vec3::Down().Normalized() * kProbeDepth);
    AnySolidHit hit;
    physics.BulletWorld().rayTest(from, to, hit);
    return hit.hasHit();
}

std::vector<Vec3> CrowdPositions() {
    std::vector<Vec3> crowd;
    if (EnemyManager* enemies = EnemyManager::Existing())
        for (const auto& ref : enemies->enemyList)
            if (EnemyObject* bot = ref.Get(); bot && !bot->isEliminated && bot->Object().ActiveInHierarchy())
                crowd.push_back(bot->GetTransform().Position());
    return crowd;
}

int CrowdNear(const std::vector<Vec3>& crowd, const Vec3& point, float radius) {
    int count = 0;
    for (const Vec3& bot : crowd) count += FlatDistance(bot, point) < radius;
    return count;
}

}  // namespace autopilot

}  // namespace scramble
