/*
 * Keeps a tiled Detour mesh in step with a changing set of source meshes. Adding or removing a
 * source just marks tiles; Update captures new geometry, turns marked tiles into jobs, has
 * NavTileBuilder build them and swaps the results in through Apply. The first Update waits for its
 * tiles; later ones wait too or spread the work over workers or several steps. Workers see a job
 * with shared geometry and a copy of the settings, so the surface's members stay with the frame
 * thread. Generations discard outdated jobs, and hashes spare unchanged tiles.
 */
#include "platform/nav/NavSurfaceMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/nav/NavBuildWorkers.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/nav/NavigationSystem.h"

namespace scramble {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Poly references are 32 bits here: 12 for the tile, 10 for the polygon leaves 10 for the salt that
// tells a rebuilt tile's polygons from the ones it replaced.
constexpr int kMaxTiles = 4096;
constexpr int kMaxPolysPerTile = 1024;
constexpr int kMaxSearchNodes = 2048;
// A source this large would be an authoring slip (a marker on a scaled-up sky box, say).
constexpr int64_t kMaxTilesPerSource = kMaxTiles;

// Copies the mesh in world space, as x, y, z triples and three indices per triangle, so that later
// builds need neither the marker nor its mesh. Null means there was nothing to copy.
NavSourceGeometryPtr Capture(const NavSourceMarker& marker) {
    const MeshHolder* holder = marker.Object().GetComponent<MeshHolder>();
    if (!holder || !holder->mesh) {
        Log::Diag("nav",
                  "marker on '" + marker.Object().name +
                      "' has no MeshHolder with a mesh; give the object a MeshHolder or drop the marker");
        return nullptr;
    }
    const Mesh& m = *holder->mesh.Get();
    const Transform& t = marker.GetTransform();
    auto g = std::make_shared<NavSourceGeometry>();
    g->vertices.reserve(m.vertices.size() * 3);
    Vec3 lo{}, hi{};
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        Vec3 w = t.TransformPoint(m.vertices[i]);
        g->vertices.insert(g->vertices.end(), {w.x, w.y, w.z});
        // Without this the zero start would stretch the bounds to the origin: x values 5 and 8
        // must give 5 to 8, not 0 to 8.
        if (i == 0) lo = hi = w;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    g->boundsMin = lo;
    g->boundsMax = hi;
    // A mirroring placement turns faces inside out; swap two corners so that floors still face up.
    Vec3 o = t.TransformPoint({0, 0, 0});
    Vec3 ex = t.TransformPoint({1, 0, 0}) - o, ey = t.TransformPoint({0, 1, 0}) - o,
         ez = t.TransformPoint({0, 0, 1}) - o;
    // Negative for an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is mirrored, (-1,
    // -1, 1) gives 1 and is a plain turn. Subtracting the moved origin above keeps the translation
    // out of it.
    bool mirrored = Dot(ex, Cross(ey, ez)) < 0;
    g->triangles.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        int a = int(m.indices[i]), b = int(m.indices[i + 1]), c = int(m.indices[i + 2]);
        if (mirrored) std::swap(b, c);
        g->triangles.insert(g->triangles.end(), {a, b, c});
    }
    return g;
}

}  // namespace

NavSurfaceMesh::NavSurfaceMesh(const NavBuildSettings& s, const Vec3& extents)
    : settings(s), searchExtents(extents) {
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    // Tile 0,0 starts at the world origin, which is what MarkTiles and NavTileBuilder::Build
    // assume when they convert between positions and tile indices.
    params.orig[0] = params.orig[1] = params.orig[2] = 0;
    params.tileWidth = params.tileHeight = settings.TileWorldSize();
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    [[maybe_unused]] dtStatus a = mesh->init(&params);
    [[maybe_unused]] dtStatus b = query->init(mesh, kMaxSearchNodes);
    assert(dtStatusSucceed(a) && dtStatusSucceed(b) && "NavSurfaceMesh: Detour refused the mesh parameters");
    filter.setIncludeFlags(kNavWalkableFlag);
    filter.setExcludeFlags(0);
}

NavSurfaceMesh::~NavSurfaceMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// A marker already registered is left as it is. The serial gives builds an order that doesn't
// depend on addresses. The marker is kept as a bare pointer and read at the next Update, so it has
// to be removed before it is destroyed.
void NavSurfaceMesh::AddSource(NavSourceMarker& marker) {
    if (serialOf.count(&marker)) return;
    uint64_t serial = nextSerial++;
    serialOf[&marker] = serial;
    sources[serial] = Source{&marker, nullptr};
    hasUncaptured = true;
}

void NavSurfaceMesh::RemoveSource(NavSourceMarker& marker) {
    auto it = serialOf.find(&marker);
    if (it == serialOf.end()) return;
    auto src = sources.find(it->second);
    // Uses the captured bounds, not the marker's present placement, because those are the tiles
    // the old geometry shaped.
    if (src->second.geometry) MarkTiles(src->second.geometry->boundsMin, src->second.geometry->boundsMax);
    sources.erase(src);
    serialOf.erase(it);
}

void NavSurfaceMesh::CaptureNewSources() {
    if (!hasUncaptured) return;
    hasUncaptured = false;
    for (auto& [serial, src] : sources) {
        if (src.geometry) continue;
        src.geometry = Capture(*src.marker);
        if (!src.geometry) {
            // Remember the refusal with an empty geometry so that the line is written once.
            src.geometry = std::make_shared<NavSourceGeometry>();
            continue;
        }
        if (!src.geometry->triangles.empty()) MarkTiles(src.geometry->boundsMin, src.geometry->boundsMax);
    }
}

// Marks the tiles whose area, grown by the border they are built with, meets the box. With 10 m
// tiles and a 1 m border, x from 0.5 to 4 gives tiles -1 to 0. This needs floor, as a plain cast
// would turn -0.05 into 0.
void NavSurfaceMesh::MarkTiles(const Vec3& lo, const Vec3& hi) {
    const float tw = settings.TileWorldSize();
    const float pad = float(NavTileBuilder::BorderCells(settings)) * settings.cellSize;
    // The small slack marks a tile whose border only touches the source; it rebuilds to the same
    // bytes and is then left alone.
    int x0 = int(std::floor((lo.x - pad) / tw - 1e-3f)), x1 = int(std::floor((hi.x + pad) / tw));
    int z0 = int(std::floor((lo.z - pad) / tw - 1e-3f)), z1 = int(std::floor((hi.z + pad) / tw));
    if (int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > kMaxTilesPerSource) {
        Log::Diag("nav", "a source spans more than " + std::to_string(kMaxTilesPerSource) +
                             " tiles and is ignored; split it or raise tileSize");
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) dirtyTiles.insert(Key(x, z));
}

// Takes a snapshot of what one tile needs. Raising the tile's generation makes Apply drop any
// earlier job for it that is still queued or being built.
NavSurfaceMesh::JobPtr NavSurfaceMesh::MakeJob(int64_t key) {
    auto job = std::make_shared<Job>();
    job->tileX = int(key >> 32);
    // The low half holds z as unsigned bits, so it goes back through int32_t: z = -2 is stored as
    // 4294967294 and must come out as -2.
    job->tileZ = int(int32_t(uint32_t(key & 0xffffffff)));
    job->generation = ++latestGeneration[key];
    const float tw = settings.TileWorldSize();
    const float pad = float(NavTileBuilder::BorderCells(settings)) * settings.cellSize;
    float minX = float(job->tileX) * tw - pad, maxX = float(job->tileX + 1) * tw + pad;
    float minZ = float(job->tileZ) * tw - pad, maxZ = float(job->tileZ + 1) * tw + pad;
    bool reachesInside = false;
    for (const auto& [serial, src] : sources) {
        const auto& g = src.geometry;
        if (!g || g->triangles.empty()) continue;
        if (g->boundsMin.x > maxX || g->boundsMax.x < minX || g->boundsMin.z > maxZ || g->boundsMax.z < minZ)
            continue;
        // Sharing the pointer keeps the geometry alive should the source be removed while a worker
        // is using it.
        job->sources.push_back(g);
        // Taking pad off again gives the tile's own area. For tile 0 of 10 m with a 1 m border, a
        // source from x 10.2 to 14 is listed but doesn't reach inside; it stays if another source
        // does, since it shapes the edge.
        reachesInside = reachesInside || (g->boundsMin.x < maxX - pad && g->boundsMax.x > minX + pad &&
                                          g->boundsMin.z < maxZ - pad && g->boundsMax.z > minZ + pad);
    }
    // Geometry that only reaches into the border shapes nothing: the tile keeps only polygons over
    // its own area. Skipping those tiles saves the ring of empty tiles around every floor.
    if (!reachesInside) job->sources.clear();
    return job;
}

// Static because it may run on a worker: it touches nothing but the job. A job without sources
// keeps its empty result, which tells Apply to take the tile out.
void NavSurfaceMesh::RunJob(const NavBuildSettings& s, Job& job) {
    if (job.sources.empty()) return;
    job.result = NavTileBuilder::Build(s, job.tileX, job.tileZ, job.sources);
    job.hash = job.result.Hash();
}

void NavSurfaceMesh::BuildAndWait(const NavBuildContext& ctx) {
    batchStart = Clock::now();
    std::vector<JobPtr> jobs;
    jobs.reserve(dirtyTiles.size());
    for (int64_t key : dirtyTiles) jobs.push_back(MakeJob(key));
    dirtyTiles.clear();
    std::vector<std::function<void()>> work;
    for (auto& job : jobs)
        if (!job->sources.empty()) work.push_back([job, s = settings] { RunJob(s, *job); });
    if (ctx.workers) {
        ctx.workers->RunAll(std::move(work));
    } else {
        for (auto& w : work) w();
    }
    // Applied in key order whichever worker finished first, which keeps the mesh reproducible.
    // Jobs without sources skipped the build but are needed here to remove their tiles.
    for (auto& job : jobs) Apply(*job);
    if (ctx.stats) {
        ctx.stats->tilesBuilt += int64_t(jobs.size());
        ctx.stats->batches += 1;
        ctx.stats->lastBatchMs = MsSince(batchStart);
    }
}

void NavSurfaceMesh::Apply(Job& job) {
    int64_t key = Key(job.tileX, job.tileZ);
    if (latestGeneration[key] != job.generation) return;  // a newer build of this tile is on its way
    auto known = tileHashes.find(key);
    if (job.result.Empty() ? known == tileHashes.end()
                           : known != tileHashes.end() && known->second == job.hash)
        return;  // an unchanged tile keeps its polygons, so paths through it stay valid
    // The old tile goes first, as Detour won't add one where another sits.
    if (dtTileRef old = mesh->getTileRefAt(job.tileX, job.tileZ, 0)) mesh->removeTile(old, nullptr, nullptr);
    if (known != tileHashes.end()) tileHashes.erase(known);
    if (!job.result.Empty()) {
        const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(job.result.Data());
        if (header->polyCount > kMaxPolysPerTile) {
            Log::Diag("nav", "tile " + std::to_string(job.tileX) + "," + std::to_string(job.tileZ) +
                                 " has too many polygons and is left out; use a smaller tileSize");
        } else {
            // Size is read before Release resets it. After Release the blob no longer frees the
            // bytes: Detour does once addTile succeeds, because of DT_TILE_FREE_DATA, and the
            // failure branch does otherwise.
            int size = job.result.Size();
            unsigned char* data = job.result.Release();
            if (dtStatusSucceed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                tileHashes[key] = job.hash;
            } else {
                dtFree(data);
                Log::Diag("nav", "Detour refused tile " + std::to_string(job.tileX) + "," +
                                     std::to_string(job.tileZ));
            }
        }
    }
    // Also reached when the new tile was left out or refused, since the old one may have gone.
    ++version;
}

// Applies at least one finished tile, even if the step has already used up its budget, so the list
// keeps draining; the rest wait for the next step.
void NavSurfaceMesh::ApplyReady(const NavBuildContext& ctx, Clock::time_point stepStart) {
    size_t n = 0;
    while (n < ready.size()) {
        Apply(*ready[n]);
        ++n;
        if (MsSince(stepStart) >= ctx.frameBudgetMs) break;
    }
    ready.erase(ready.begin(), ready.begin() + std::ptrdiff_t(n));
    if (ready.empty() && inFlight == 0 && inlineJobs.empty() && dirtyTiles.empty() && ctx.stats)
        ctx.stats->lastBatchMs = MsSince(batchStart);
}

void NavSurfaceMesh::Update(const NavBuildContext& ctx) {
    const auto stepStart = Clock::now();
    CaptureNewSources();
    if (!isBuilt) {
        BuildAndWait(ctx);
        isBuilt = true;
        // Raised even if no tile was applied, so a surface with nothing walkable also shows that
        // its build is over.
        ++version;
        return;
    }
    bool worked = false;
    if (!dirtyTiles.empty()) {
        worked = true;
        if (ctx.waitForRebuilds) {
            BuildAndWait(ctx);
        } else {
            if (ready.empty() && inFlight == 0 && inlineJobs.empty()) batchStart = stepStart;
            bool threaded = ctx.workers && ctx.workers->ThreadCount() > 0 && ctx.queue;
            for (int64_t key : dirtyTiles) {
                JobPtr job = MakeJob(key);
                if (ctx.stats) ctx.stats->tilesBuilt += 1;
                if (!threaded) {
                    inlineJobs.push_back(std::move(job));
                    continue;
                }
                ++inFlight;
                // The weak reference lets the surface be destroyed while a tile is being built. It
                // also means the surface has to be owned by a shared_ptr, or lock() fails and the
                // tile is never handed back. inFlight and ready change in the posted part, not on
                // the worker, so they need no lock.
                ctx.workers->Submit([job, s = settings, weak = weak_from_this(), queue = ctx.queue] {
                    RunJob(s, *job);
                    queue->Post([job, weak] {
                        if (auto self = weak.lock()) {
                            --self->inFlight;
                            self->ready.push_back(job);
                        }
                    });
                });
            }
            dirtyTiles.clear();
            if (ctx.stats) ctx.stats->batches += 1;
        }
    }
    // Without workers, build on this thread while the next tile (judged by the last ones) still fits
    // the budget; one tile per step at least, so a rebuild always ends.
    bool builtOne = false;
    while (!inlineJobs.empty() && (!builtOne || MsSince(stepStart) + inlineTileMs <= ctx.frameBudgetMs)) {
        worked = builtOne = true;
        JobPtr job = std::move(inlineJobs.front());
        inlineJobs.pop_front();
        const auto t = Clock::now();
        RunJob(settings, *job);
        // A running average that starts at zero: two tiles of 1 ms each bring it to 0.3 and then
        // 0.51, so early estimates are low.
        inlineTileMs = 0.7 * inlineTileMs + 0.3 * MsSince(t);
        ready.push_back(std::move(job));
    }
    if (!ready.empty()) {
        worked = true;
        ApplyReady(ctx, stepStart);
    }
    if (!worked) return;
    const double stepMs = MsSince(stepStart);
    if (ctx.stats) {
        ctx.stats->lastStepMs = stepMs;
        ctx.stats->maxStepMs = std::max(ctx.stats->maxStepMs, stepMs);
    }
    if (ctx.waitForRebuilds && stepMs > ctx.frameBudgetMs)
        Log::Diag("nav", "a rebuild held the frame for " + std::to_string(stepMs) + " ms, over the " +
                             std::to_string(ctx.frameBudgetMs) +
                             " ms budget; more worker threads, a larger " +
                             "cellSize or waitForRebuilds off would shorten it");
}

bool NavSurfaceMesh::HasPendingChanges() const {
    return hasUncaptured || !dirtyTiles.empty() || inFlight > 0 || !ready.empty() || !inlineJobs.empty();
}

bool NavSurfaceMesh::FindNearest(const Vec3& center, const Vec3& halfExtents, dtPolyRef& ref,
                                 Vec3& point) const {
    const float c[3] = {center.x, center.y, center.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float p[3];
    ref = 0;
    // Detour reports success even when the box holds no polygon and then leaves ref at 0 and p
    // unset, so both checks come before p is read. On failure point keeps its old value.
    if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, p)) || !ref) return false;
    point = {p[0], p[1], p[2]};
    return true;
}

int NavSurfaceMesh::TileCount() const {
    return int(tileHashes.size());
}

int NavSurfaceMesh::PolygonCount() const {
    int n = 0;
    const dtNavMesh& m = *mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Mixing in the key tells equal tiles at different places apart. Zero stands for not built; a
// built surface without tiles gives the starting value.
uint64_t NavSurfaceMesh::Fingerprint() const {
    if (!isBuilt) return 0;
    uint64_t h = 1469598103934665603ull;  // FNV-1a over (tile, hash) pairs in tile order
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (const auto& [key, hash] : tileHashes) {
        mix(uint64_t(key));
        mix(hash);
    }
    return h;
}

}  // namespace scramble
