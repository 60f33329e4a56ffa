#pragma once
// The navigation platform: owns the walkable surfaces (their Detour meshes and queries), routes
// markers to the surface above them and agents to the surface under them, and drives rebuilds.
//
// Its step runs in EngineSystem::AfterUpdate: first every surface captures new markers and rebuilds
// the tiles that changed, then every enabled agent re-plans if its surface changed and walks. Marker
// changes made in Update, sequences, tweens and earlier are in the mesh that this frame's agents walk
// on; changes made in physics callbacks or LateUpdate are picked up by the next frame's step.
//
// Threading. Tiles are built on worker threads; each build is a pure function of copied inputs, so
// the result does not depend on which thread ran it or how many there are. With waitForRebuilds
// (the default, and what headless runs and tests need) the step waits for its tiles, helping the
// workers, and applies them in a fixed order in the same frame: a run stays a pure function of its
// seed. Without it no frame waits: results come back through Engine::Queue() and are applied at a
// later step, within frameBudgetMs. The first build of a surface always waits; it happens once, when
// the stage appears.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"

namespace scramble {

class NavMeshSurface;
class NavSourceMarker;
class NavAgent;
class NavSurfaceMesh;
class NavBuildWorkers;

/// How far around a point to look for walkable ground.
enum class NavSearch {
    /// Where a body may stand: two agent radii across, one agent height up and down.
    Body,
    /// Where a destination may be snapped to: the surface's searchExtents.
    Destination,
};

struct NavigationConfig {
    /// Tile-building threads; -1 picks up to 4 from the machine's cores, 0 builds on the frame
    /// thread.
    int workerThreads = -1;
    /// Rebuilds finish in the step that started them (see the top of this file). Windowed play may
    /// turn it off so that no frame ever waits for a rebuild.
    bool waitForRebuilds = true;
    /// Frame-thread time a step may spend on rebuilds when it does not wait, in milliseconds: applying
    /// finished tiles, or building them when there are no workers. At least one tile is handled per
    /// step. A waiting step that takes longer writes a diagnostic line.
    double frameBudgetMs = 2.0;
};

/// Measured rebuild costs, for the log and the benchmarks.
struct NavBuildStats {
    /// Tiles built since the last reset.
    int64_t tilesBuilt = 0;
    /// Batches of tiles built, first builds included.
    int64_t batches = 0;
    /// Wall time from scheduling the last batch to applying its last tile, in milliseconds.
    double lastBatchMs = 0;
    /// Frame-thread time of the last step's building and applying, in milliseconds.
    double lastStepMs = 0;
    /// The longest such time since the last reset, first builds excluded, in milliseconds.
    double maxStepMs = 0;
};

class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine, NavigationConfig config = {});
    ~NavigationSystem() override;

    /// The engine's navigation system, added with the default configuration if it has none yet.
    static NavigationSystem& Of(Engine& engine);

    void AfterUpdate() override;

    const NavigationConfig& Config() const { return config; }
    int WorkerThreads() const;
    const NavBuildStats& Stats() const { return stats; }
    void ResetStats() { stats = {}; }

    // Called by the components' enable and disable hooks.
    void EnableSurface(NavMeshSurface& surface);
    void DisableSurface(NavMeshSurface& surface);
    void ForgetSurface(NavMeshSurface& surface);
    void AddSource(NavSourceMarker& marker, NavMeshSurface& surface);
    void RemoveSource(NavSourceMarker& marker);
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);

    /// The mesh of an active surface; nullptr while the surface is inactive.
    std::shared_ptr<NavSurfaceMesh> MeshOf(const NavMeshSurface& surface) const;
    /// The built surface an agent at `point` belongs to: the surface above the agent's object if it
    /// has one, otherwise the most recently activated surface with walkable ground near the point
    /// (within the box of `search`).
    std::shared_ptr<NavSurfaceMesh> SurfaceUnder(const NavAgent& agent, const Vec3& point,
                                                 NavSearch search = NavSearch::Body) const;

private:
    struct SurfaceEntry {
        NavMeshSurface* surface = nullptr;
        std::vector<NavSourceMarker*> markers;  // in registration order
        std::shared_ptr<NavSurfaceMesh> mesh;   // while the surface is active
        uint64_t activatedAt = 0;
    };
    SurfaceEntry& EntryOf(NavMeshSurface& surface);
    void DropEntryIfUnused(NavMeshSurface& surface);

    Engine* engine;
    NavigationConfig config;
    NavBuildStats stats;
    std::unique_ptr<NavBuildWorkers> workers;
    std::vector<std::unique_ptr<SurfaceEntry>> entries;
    std::vector<Ref<NavAgent>> agents;  // in registration order, which fixes the order agents step in
    uint64_t activations = 0;
};

}  // namespace scramble
