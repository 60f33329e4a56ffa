#pragma once
// Internal to the nav module: the walkable surface of one NavMeshSurface. It owns the Detour mesh and
// its query, keeps the sources registered with the surface, and rebuilds the tiles they touch.
//
// A change to the sources only marks tiles; the rebuild happens in Update, on the frame thread's
// navigation step. Sources are captured there as well rather than when they register: a marker added
// in code is often placed after AddComponent (the walkable copies of found tiles are), and by the
// navigation step its placement is final.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavTileBuilder.h"

namespace scramble {

class NavSourceMarker;
class NavBuildWorkers;
class MainThreadQueue;
struct NavBuildStats;

/// What Update may use and must report to.
struct NavBuildContext {
    NavBuildWorkers* workers = nullptr;
    MainThreadQueue* queue = nullptr;
    bool waitForRebuilds = true;
    double frameBudgetMs = 2.0;
    NavBuildStats* stats = nullptr;
};

class NavSurfaceMesh : public std::enable_shared_from_this<NavSurfaceMesh> {
public:
    NavSurfaceMesh(const NavBuildSettings& settings, const Vec3& searchExtents);
    ~NavSurfaceMesh();
    NavSurfaceMesh(const NavSurfaceMesh&) = delete;
    NavSurfaceMesh& operator=(const NavSurfaceMesh&) = delete;

    void AddSource(NavSourceMarker& marker);
    void RemoveSource(NavSourceMarker& marker);
    size_t SourceCount() const { return sources.size(); }

    /// The navigation step: captures new sources, builds or schedules the tiles that changed and
    /// applies finished tiles. The first call builds everything and always waits.
    void Update(const NavBuildContext& ctx);

    /// The first build has been applied.
    bool IsBuilt() const { return isBuilt; }
    /// Some change is not in the mesh yet (sources to capture, tiles to build or to apply).
    bool HasPendingChanges() const;
    /// Goes up each time the mesh changes; agents re-plan when they see it move.
    uint64_t Version() const { return version; }

    const NavBuildSettings& Settings() const { return settings; }
    const Vec3& SearchExtents() const { return searchExtents; }
    dtNavMeshQuery& Query() { return *query; }
    const dtQueryFilter& Filter() const { return filter; }
    const dtNavMesh& Mesh() const { return *mesh; }

    /// Nearest walkable point to `center` within the box of half size `halfExtents`.
    bool FindNearest(const Vec3& center, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point) const;

    int TileCount() const;
    int PolygonCount() const;
    /// A hash of every tile's bytes in tile order: equal meshes give equal values.
    uint64_t Fingerprint() const;

    /// Scratch for straight paths, shared by every agent of the surface (frame thread only).
    std::vector<float>& StraightPathScratch() { return straightScratch; }

private:
    struct Source {
        NavSourceMarker* marker = nullptr;
        NavSourceGeometryPtr geometry;  // null until captured
    };
    struct Job {
        int tileX = 0, tileZ = 0;
        uint32_t generation = 0;
        std::vector<NavSourceGeometryPtr> sources;
        NavTileBlob result;
        uint64_t hash = 0;  // of the result as built
    };
    using JobPtr = std::shared_ptr<Job>;

    static int64_t Key(int x, int z) { return (int64_t(x) << 32) | int64_t(uint32_t(z)); }
    void CaptureNewSources();
    void MarkTiles(const Vec3& boundsMin, const Vec3& boundsMax);
    JobPtr MakeJob(int64_t key);
    static void RunJob(const NavBuildSettings& settings, Job& job);
    void BuildAndWait(const NavBuildContext& ctx);
    void Apply(Job& job);
    void ApplyReady(const NavBuildContext& ctx, std::chrono::steady_clock::time_point frameStart);

    // Settings
    NavBuildSettings settings;
    Vec3 searchExtents;

    // Live state
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::map<uint64_t, Source> sources;  // by registration order, which keeps builds reproducible
    std::unordered_map<const NavSourceMarker*, uint64_t> serialOf;
    uint64_t nextSerial = 1;
    bool hasUncaptured = false;
    std::set<int64_t> dirtyTiles;  // ordered, so tiles are built and applied in one fixed order
    std::unordered_map<int64_t, uint32_t> latestGeneration;
    std::map<int64_t, uint64_t> tileHashes;  // of the tiles in the mesh, in tile order
    std::deque<JobPtr> inlineJobs;           // async builds on the frame thread when there are no workers
    int inFlight = 0;                        // async builds on workers
    double inlineTileMs = 0;                 // recent cost of one tile built on the frame thread
    std::vector<JobPtr> ready;               // finished async builds handed over through the engine's queue
    bool isBuilt = false;
    uint64_t version = 0;
    std::chrono::steady_clock::time_point batchStart;
    std::vector<float> straightScratch;
};

}  // namespace scramble
