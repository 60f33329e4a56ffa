/*
 * Hands a stage's authored surface settings to the navigation system and answers questions about
 * the resulting mesh. The mesh is fetched from the system at each call instead of being kept here,
 * so a surface without one answers false, 0 or a pending path. Enabling, disabling and destroying
 * the component are passed on to the system.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/scene/FieldRules.h"

#include <DetourNavMeshQuery.h>

#include <cassert>

#include "platform/nav/NavSurfaceMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace scramble {

namespace {
std::shared_ptr<NavSurfaceMesh> MeshFor(const NavMeshSurface& s) {
    auto* system = s.GetEngine().GetSystem<NavigationSystem>();
    return system ? system->MeshOf(s) : nullptr;
}
constexpr int kMaxPathPolys = 256;
}  // namespace

// searchExtents is left out because it shapes queries, not tiles; SamplePosition and CalculatePath
// read it straight from the field.
NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    s.minRegionArea = minRegionArea;
    return s;
}

void NavMeshSurface::OnEnable() {
    assert(agentRadius > 0 && agentHeight > 0 && cellSize > 0 && cellHeight > 0 &&
           "NavMeshSurface: radius, height, cell size and cell height must be above 0");
    assert(tileSize >= 8 && tileSize <= 256 && "NavMeshSurface: tileSize must be 8 to 256 cells");
    NavigationSystem::Of(GetEngine()).EnableSurface(*this);
}

void NavMeshSurface::OnDisable() {
    // The system may be absent by now, and then there is nothing to switch off. OnDestroy allows
    // for the same.
    if (auto* system = GetEngine().GetSystem<NavigationSystem>()) system->DisableSurface(*this);
}

void NavMeshSurface::OnDestroy() {
    if (auto* system = GetEngine().GetSystem<NavigationSystem>()) system->ForgetSurface(*this);
}

bool NavMeshSurface::IsBuilt() const {
    auto mesh = MeshFor(*this);
    return mesh && mesh->IsBuilt();
}

bool NavMeshSurface::HasPendingChanges() const {
    auto mesh = MeshFor(*this);
    return mesh && mesh->HasPendingChanges();
}

bool NavMeshSurface::SamplePosition(const Vec3& point, Vec3& onSurface) const {
    auto mesh = MeshFor(*this);
    // FindNearest also reports the polygon, which is not needed here. Read onSurface only when the
    // result is true.
    dtPolyRef ref;
    return mesh && mesh->IsBuilt() && mesh->FindNearest(point, searchExtents, ref, onSurface);
}

NavPath NavMeshSurface::CalculatePath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    auto mesh = MeshFor(*this);
    // Pending tells the caller that asking again later may help; Invalid below means the mesh as
    // built has no answer.
    if (!mesh || !mesh->IsBuilt()) {
        path.status = NavPathStatus::Pending;
        return path;
    }
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!mesh->FindNearest(from, searchExtents, startRef, start) ||
        !mesh->FindNearest(to, searchExtents, endRef, end)) {
        path.status = NavPathStatus::Invalid;
        return path;
    }
    dtNavMeshQuery& q = mesh->Query();
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    q.findPath(startRef, endRef, &start.x, &end.x, &mesh->Filter(), polys, &npolys, kMaxPathPolys);
    if (npolys == 0) {
        path.status = NavPathStatus::Invalid;
        return path;
    }
    // findPath returns the way to the nearest polygon it could reach, or the first 256 polygons of
    // a longer way. The end then moves to the point of that last polygon closest to the wanted
    // one.
    bool partial = polys[npolys - 1] != endRef;
    if (partial) q.closestPointOnPoly(polys[npolys - 1], &to.x, &end.x, nullptr);
    // 256 polygons in a row share 255 borders; a corner at each, plus the start and the end, makes
    // 257 points or 771 floats.
    float straight[(kMaxPathPolys + 1) * 3];
    int ncorners = 0;
    q.findStraightPath(&start.x, &end.x, polys, npolys, straight, nullptr, nullptr, &ncorners,
                       kMaxPathPolys + 1);
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

int NavMeshSurface::TileCount() const {
    auto mesh = MeshFor(*this);
    return mesh ? mesh->TileCount() : 0;
}

int NavMeshSurface::PolygonCount() const {
    auto mesh = MeshFor(*this);
    return mesh ? mesh->PolygonCount() : 0;
}

uint64_t NavMeshSurface::Fingerprint() const {
    auto mesh = MeshFor(*this);
    return mesh ? mesh->Fingerprint() : 0;
}

// Zero is accepted where it has a meaning, such as no climbing or no smallest island, while
// radius, height and cell sizes must be positive, as OnEnable also asserts.
void NavMeshSurface::Register(ComponentRegistry& r) {
    r.Register<NavMeshSurface>("NavMeshSurface")
        .Field("agentRadius", &NavMeshSurface::agentRadius, Rules::Positive())
        .Field("agentHeight", &NavMeshSurface::agentHeight, Rules::Positive())
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb, Rules::NotNegative())
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope, Rules::Between(0, 90))
        .Field("cellSize", &NavMeshSurface::cellSize, Rules::Positive())
        .Field("cellHeight", &NavMeshSurface::cellHeight, Rules::Positive())
        .Field("tileSize", &NavMeshSurface::tileSize, Rules::Positive())
        .Field("minRegionArea", &NavMeshSurface::minRegionArea, Rules::NotNegative())
        .Field("searchExtents", &NavMeshSurface::searchExtents);
}

}  // namespace scramble
