/*
 * Steers an agent along a path on a Detour navigation mesh. Plan snaps the feet and the
 * destination to the mesh and loads the polygons between them into a corridor. Step then drags the
 * corridor after the body, works out a speed and a horizontal move from the next corners, and
 * hands the move to the motor or places the object itself. A plan that cannot be made yet leaves
 * the status Pending, and Step tries again.
 */
#include "platform/nav/NavAgent.h"

#include "platform/scene/FieldRules.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/nav/NavSurfaceMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace scramble {

namespace {
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 8;
// More than this in one frame is not walking: a respawn, a warp or a blast. Re-plan from there
// rather than drag the corridor along the ground.
constexpr float kJumpDistance = 1.0f;
// How far the corridor may trail the body before the agent re-plans: the body may stand up to its
// radius beyond the surface, which is eroded by the radius, so twice the radius.
float Reach(const NavBuildSettings& s) {
    return 2 * s.agentRadius;
}

float Distance2D(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 At(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

struct NavAgentState {
    NavAgentState() { corridor.init(kMaxPathPolys); }

    dtPathCorridor corridor;
    std::weak_ptr<NavSurfaceMesh> surface;  // the corridor's polygons belong to this mesh
    bool hasCorridor = false;
    uint64_t seenVersion = 0;
    NavPathStatus status = NavPathStatus::None;
    Vec3 lastFeet{};  // where the feet were when the agent last planned or moved the body
    bool hasLastFeet = false;
    float currentSpeed = 0;

    // RemainingDistance is const and fills this cache, hence mutable. Plan, DropPath and a
    // completed move clear it.
    mutable bool remainingKnown = false;
    mutable float remaining = 0;

    void DropPath() {
        hasCorridor = false;
        currentSpeed = 0;
        remainingKnown = false;
    }
};

NavAgent::NavAgent() : state(std::make_unique<NavAgentState>()) {}
NavAgent::~NavAgent() = default;

namespace {
Vec3 FeetOf(const NavAgent& a) {
    return a.GetTransform().Position() - Vec3{0, a.baseOffset, 0};
}
}  // namespace

// Ends either with a loaded corridor and Complete or Partial, or without one and None, Pending or
// Invalid. Step retries Pending every time; Invalid rests until the mesh changes or goes, or a new
// destination comes.
void NavAgent::Plan(NavigationSystem& system) {
    NavAgentState& s = *state;
    s.remainingKnown = false;
    if (!hasDestination) {
        s.status = NavPathStatus::None;
        s.DropPath();
        return;
    }
    const Vec3 feet = FeetOf(*this);
    s.lastFeet = feet;
    s.hasLastFeet = true;
    auto mesh = system.SurfaceUnder(*this, feet);
    if (!mesh) {
        // Off every surface (airborne, fallen, between stages) or nothing built yet: try each step.
        s.status = NavPathStatus::Pending;
        s.DropPath();
        return;
    }
    if (s.surface.lock() != mesh) s.hasCorridor = false;
    s.surface = mesh;
    // Noted before the searches, so a refused destination is also tried again when the version
    // next changes.
    s.seenVersion = mesh->Version();

    const NavBuildSettings& settings = mesh->Settings();
    dtNavMeshQuery& q = mesh->Query();
    const dtQueryFilter* filter = &mesh->Filter();
    dtPolyRef endRef, startRef;
    Vec3 end, start;
    if (!mesh->FindNearest(destination, mesh->SearchExtents(), endRef, end)) {
        // Nothing near the destination. If the mesh is still changing it may be the tile the
        // destination is on, so wait for it; otherwise refuse.
        s.status = mesh->HasPendingChanges() ? NavPathStatus::Pending : NavPathStatus::Invalid;
        s.DropPath();
        return;
    }
    const float reach = Reach(settings);
    // The search box reaches farther at its corners than along its sides, hence the second test.
    // With a radius of 0.35 the reach is 0.7: a point 0.6 off in both x and z fits the box but is
    // 0.85 away, so the path stays Pending.
    if (!mesh->FindNearest(feet, {reach, settings.agentHeight, reach}, startRef, start) ||
        Distance2D(start, feet) > reach) {
        s.status = NavPathStatus::Pending;
        s.DropPath();
        return;
    }

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    // A straight shot first: on open ground it gives the exact line, where A* over polygons may
    // pick a corridor that bends.
    float t = 0, normal[3];
    q.raycast(startRef, &start.x, &end.x, filter, &t, normal, polys, &npolys, kMaxPathPolys);
    // FLT_MAX means the ray met no wall. The last polygon is checked too because the ray ignores
    // height and may finish on a floor above or below the destination. Otherwise findPath
    // overwrites the ray's polygons.
    if (!(t == FLT_MAX && npolys > 0 && polys[npolys - 1] == endRef))
        q.findPath(startRef, endRef, &start.x, &end.x, filter, polys, &npolys, kMaxPathPolys);
    if (npolys == 0) {
        s.status = NavPathStatus::Invalid;
        s.DropPath();
        return;
    }
    bool partial = polys[npolys - 1] != endRef;
    // findPath stops at the nearest polygon it could reach, so the target moves to the closest
    // point on that one.
    if (partial) q.closestPointOnPoly(polys[npolys - 1], &end.x, &end.x, nullptr);
    // reset puts the corridor's position at the start; setCorridor sets only the target and the
    // polygons, so it comes second.
    s.corridor.reset(startRef, &start.x);
    s.corridor.setCorridor(&end.x, polys, npolys);
    s.hasCorridor = true;
    s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavAgent::Step(NavigationSystem& system, float dt) {
    NavAgentState& s = *state;
    velocity = {};
    if (!hasDestination) return;
    auto mesh = s.surface.lock();
    Vec3 feet = FeetOf(*this);
    // A refused destination has no corridor either, but is excluded so that it is not searched for
    // again at every step.
    bool replan =
        s.status == NavPathStatus::Pending || !mesh || (!s.hasCorridor && s.status != NavPathStatus::Invalid);
    // Every agent of a surface re-plans when its mesh changes: paths go round tiles that dropped and
    // take tiles that came back, and polygons of rebuilt tiles are no longer valid.
    if (mesh && mesh->Version() != s.seenVersion) replan = true;
    if (!replan && s.hasCorridor) {
        float moved = s.hasLastFeet ? Distance2D(feet, s.lastFeet) : 0;
        if (!s.hasLastFeet || moved > kJumpDistance) {
            replan = true;
        } else if (moved > 0) {
            // Slides the corridor's start along the surface to the feet. It stops at the mesh's
            // edge, so a body pushed across a wall or a hole leaves it behind, and a gap beyond
            // the reach forces a new plan.
            s.corridor.movePosition(&feet.x, &mesh->Query(), &mesh->Filter());
            if (Distance2D(At(s.corridor.getPos()), feet) > Reach(mesh->Settings())) replan = true;
        }
    }
    if (replan) {
        Plan(system);
        mesh = s.surface.lock();
    }
    if (!s.hasCorridor || !mesh) return;

    const NavBuildSettings& settings = mesh->Settings();
    dtNavMeshQuery& q = mesh->Query();
    const dtQueryFilter* filter = &mesh->Filter();
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = s.corridor.findCorners(corners, flags, refs, kMaxCorners, &q, filter);
    // Straightens the corridor towards the second corner, if there is one, within 30 radii (10.5 m
    // for a radius of 0.35). The corners already fetched are not renewed, so any gain shows at the
    // next step.
    if (n > 0)
        s.corridor.optimizePathVisibility(&corners[std::min(1, n - 1) * 3], 30 * settings.agentRadius, &q,
                                          filter);
    if (n == 0) {
        s.currentSpeed = 0;
        return;
    }

    // Walk the corners in x/z; the height is the controller's business.
    const bool endInSight = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    float along = 0;
    Vec3 prev = feet;
    for (int i = 0; i < n; ++i) {
        along += Distance2D(prev, At(&corners[i * 3]));
        prev = At(&corners[i * 3]);
    }
    // Infinity while the end lies beyond the fetched corners, so the agent neither stops nor
    // brakes yet. With 3 m along and a stoppingDistance of 0.5, 2.5 m are left.
    const float toGo = endInSight ? along - stoppingDistance : std::numeric_limits<float>::infinity();
    // Also catches a negative rest, when the body is already inside stoppingDistance. The corridor
    // is kept, so the agent walks on if pushed away.
    if (toGo <= 1e-4f) {
        s.currentSpeed = 0;
        return;
    }
    float wanted = speed;
    // The highest speed from which the agent can still stop within toGo, the square root of 2ad.
    // At 8 m/s² with 0.25 m left that is 2 m/s; a top speed of 3.5 is first reduced about 0.77 m
    // before the end.
    if (autoBraking && endInSight) wanted = std::min(wanted, std::sqrt(2 * acceleration * toGo));
    if (s.currentSpeed < wanted)
        s.currentSpeed = std::min(wanted, s.currentSpeed + acceleration * dt);
    else
        s.currentSpeed = std::max(wanted, s.currentSpeed - acceleration * dt);
    float left = std::min(s.currentSpeed * dt, toGo);
    Vec3 at{feet.x, 0, feet.z};
    // One step may pass several corners. With 0.5 m to walk and the first corner 0.2 m away, it
    // goes there and spends the other 0.3 m towards the next.
    for (int i = 0; i < n && left > 0; ++i) {
        Vec3 c{corners[i * 3], 0, corners[i * 3 + 2]};
        float len = Distance2D(at, c);
        if (len <= left) {
            at = c;
            left -= len;
        } else {
            at = at + (c - at) * (left / len);
            left = 0;
        }
    }
    const Vec3 delta{at.x - feet.x, 0, at.z - feet.z};

    Vec3 after;
    if (motor) {
        // The motor may move the body now or only note the step, so the feet are read again rather
        // than assumed moved.
        motor(delta);
        after = FeetOf(*this);
    } else {
        Vec3 target = feet + delta;
        s.corridor.movePosition(&target.x, &q, filter);
        after = At(s.corridor.getPos());
        GetTransform().SetPosition(after + Vec3{0, baseOffset, 0});
    }
    if (Distance2D(after, At(s.corridor.getPos())) > 0) s.corridor.movePosition(&after.x, &q, filter);
    s.lastFeet = after;
    s.remainingKnown = false;
    // The step asked for, not the one achieved: a body held by a wall still reports its walking
    // velocity.
    if (dt > 0) velocity = delta / dt;

    if (updateRotation && angularSpeed > 0 && delta.SqrLength() > 1e-12f) {
        Quat facing = Quat::LookRotation(delta.Normalized());
        GetTransform().SetRotation(RotateTowards(GetTransform().Rotation(), facing, angularSpeed * dt));
    }
}

bool NavAgent::SetDestination(const Vec3& point) {
    destination = point;
    hasDestination = true;
    state->status = NavPathStatus::Pending;
    // This also zeroes the current speed, so the agent speeds up from rest towards each new
    // destination.
    state->DropPath();
    if (IsActiveAndEnabled()) Plan(NavigationSystem::Of(GetEngine()));
    return state->status != NavPathStatus::Invalid;
}

void NavAgent::ResetPath() {
    hasDestination = false;
    state->status = NavPathStatus::None;
    state->DropPath();
    velocity = {};
}

NavPathStatus NavAgent::PathStatus() const {
    return state->status;
}

bool NavAgent::HasPath() const {
    return state->hasCorridor &&
           (state->status == NavPathStatus::Complete || state->status == NavPathStatus::Partial);
}

float NavAgent::RemainingDistance() const {
    const NavAgentState& s = *state;
    switch (s.status) {
        case NavPathStatus::None:
        case NavPathStatus::Invalid:
            return 0;
        case NavPathStatus::Pending:
            return std::numeric_limits<float>::infinity();
        default:
            break;
    }
    if (s.remainingKnown) return s.remaining;
    auto mesh = s.surface.lock();
    if (!mesh || !s.hasCorridor) return std::numeric_limits<float>::infinity();
    // The mesh's shared buffer, which CurrentPath fills as well, so nothing may rely on its
    // contents after this call.
    std::vector<float>& pts = mesh->StraightPathScratch();
    pts.resize(size_t(kMaxPathPolys + 1) * 3);
    int count = 0;
    const dtPathCorridor& c = s.corridor;
    mesh->Query().findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), pts.data(),
                                   nullptr, nullptr, &count, kMaxPathPolys + 1);
    float sum = 0;
    Vec3 prev = At(c.getPos());
    for (int i = 0; i < count; ++i) {
        sum += Distance(prev, At(&pts[size_t(i) * 3]));
        prev = At(&pts[size_t(i) * 3]);
    }
    // A path longer than the buffer: the rest in a straight line.
    sum += Distance(prev, At(c.getTarget()));
    s.remaining = sum;
    s.remainingKnown = true;
    return sum;
}

NavPath NavAgent::CurrentPath() const {
    NavPath path;
    const NavAgentState& s = *state;
    // Set before the early return, so a caller can tell a pending path from a refused one though
    // both lack corners.
    path.status = s.status;
    auto mesh = s.surface.lock();
    if (!mesh || !HasPath()) return path;
    std::vector<float>& pts = mesh->StraightPathScratch();
    pts.resize(size_t(kMaxPathPolys + 1) * 3);
    int count = 0;
    const dtPathCorridor& c = s.corridor;
    mesh->Query().findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), pts.data(),
                                   nullptr, nullptr, &count, kMaxPathPolys + 1);
    for (int i = 0; i < count; ++i) path.corners.push_back(At(&pts[size_t(i) * 3]));
    return path;
}

Vec3 NavAgent::PathEnd() const {
    return HasPath() ? At(state->corridor.getTarget()) : destination;
}

bool NavAgent::IsOnNavMesh() const {
    auto* system = GetEngine().GetSystem<NavigationSystem>();
    if (!system) return false;
    Vec3 feet = FeetOf(*this);
    auto mesh = system->SurfaceUnder(*this, feet);
    if (!mesh) return false;
    const float reach = Reach(mesh->Settings());
    dtPolyRef ref;
    Vec3 p;
    return mesh->FindNearest(feet, {reach, mesh->Settings().agentHeight, reach}, ref, p) &&
           Distance2D(p, feet) <= reach;
}

bool NavAgent::Warp(const Vec3& point) {
    auto& system = NavigationSystem::Of(GetEngine());
    // Looks up the surface at the target point, not under the body, so a warp may lead to another
    // surface.
    auto mesh = system.SurfaceUnder(*this, point, NavSearch::Destination);
    dtPolyRef ref = 0;
    Vec3 onSurface;
    if (!mesh || !mesh->FindNearest(point, mesh->SearchExtents(), ref, onSurface)) return false;
    GetTransform().SetPosition(onSurface + Vec3{0, baseOffset, 0});
    NavAgentState& s = *state;
    s.DropPath();
    s.surface = mesh;
    s.lastFeet = onSurface;
    s.hasLastFeet = true;
    velocity = {};
    if (hasDestination && IsActiveAndEnabled()) Plan(system);
    return true;
}

void NavAgent::OnEnable() {
    auto& system = NavigationSystem::Of(GetEngine());
    system.AddAgent(*this);
    state->DropPath();
    // The body may have been moved while the agent was off, so the old position is no longer
    // comparable.
    state->hasLastFeet = false;
    velocity = {};
    if (hasDestination) {
        state->status = NavPathStatus::Pending;
        Plan(system);
    }
}

void NavAgent::OnDisable() {
    if (auto* system = GetEngine().GetSystem<NavigationSystem>()) system->RemoveAgent(*this);
    state->DropPath();
    // With a destination kept, RemainingDistance reads infinity rather than 0 while the agent is
    // disabled.
    state->status = hasDestination ? NavPathStatus::Pending : NavPathStatus::None;
    velocity = {};
}

void NavAgent::Register(ComponentRegistry& r) {
    r.Register<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::speed, Rules::NotNegative())
        .Field("acceleration", &NavAgent::acceleration, Rules::Positive())
        .Field("angularSpeed", &NavAgent::angularSpeed, Rules::NotNegative())
        .Field("stoppingDistance", &NavAgent::stoppingDistance, Rules::NotNegative())
        .Field("autoBraking", &NavAgent::autoBraking)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("baseOffset", &NavAgent::baseOffset);
}

}  // namespace scramble
