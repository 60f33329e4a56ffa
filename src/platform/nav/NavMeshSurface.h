#pragma once
// The run-time builder of one stage's walkable surface, placed at the stage's root. Every
// NavSourceMarker below it feeds it. The surface is built in full at the first navigation step after
// it becomes active, and from then on only the tiles around markers that switch on or off are
// rebuilt. Deactivating the surface drops its mesh; activating it again builds afresh.
//
// The authored values are read when the surface becomes active; changing them later takes effect at
// the next activation.
#include <cstdint>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavPath.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class NavMeshSurface : public Component {
public:
    // Authored
    /// Clearance from walls and edges, in metres. [Limit: > 0]
    float agentRadius = 0.35f;
    /// Headroom, in metres. [Limit: > 0]
    float agentHeight = 2.0f;
    /// Tallest step walked up or down, in metres. [Limit: >= 0]
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, in degrees. [Limit: 0 to 90]
    float agentMaxSlope = 45.0f;
    /// Voxel width, in metres. [Limit: > 0]
    float cellSize = 0.25f;
    /// Voxel height, in metres. [Limit: > 0]
    float cellHeight = 0.1f;
    /// Tile width, in cells. [Limit: 8 to 256]
    int tileSize = 48;
    /// Islands smaller than this are dropped, in square metres. [Limit: >= 0]
    float minRegionArea = 1.0f;
    /// Half size of the box searched for the surface around a destination or a sampled point, in
    /// metres. A destination with no walkable surface in this box is refused.
    Vec3 searchExtents{2.0f, 4.0f, 2.0f};

    NavBuildSettings Settings() const;

    /// The first build has been applied (until the surface is deactivated).
    bool IsBuilt() const;
    /// Some marker change is not in the mesh yet.
    bool HasPendingChanges() const;
    /// The nearest walkable point within searchExtents of `point`.
    bool SamplePosition(const Vec3& point, Vec3& onSurface) const;
    /// The path an agent standing at `from` would take to `to`, on the mesh as built now. Both ends
    /// are snapped within searchExtents; Invalid when either has no surface near it.
    NavPath CalculatePath(const Vec3& from, const Vec3& to) const;
    int TileCount() const;
    int PolygonCount() const;
    /// Equal for meshes with equal bytes; 0 while not built.
    uint64_t Fingerprint() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
