/*
 * Turns the triangles around one tile into a block of Detour tile data. Build has Recast rasterise
 * them into a height grid, strip what the agent can't stand on, shrink the rest by its radius and
 * trace it into polygons, then packs these for Detour. The grid has a border of extra cells so
 * that geometry just outside the tile shapes its edges too. A failed or empty stage gives an empty
 * NavTileBlob; a filled one owns its bytes until Release passes them on.
 */
#include "platform/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace scramble {

NavTileBlob& NavTileBlob::operator=(NavTileBlob&& o) noexcept {
    // Without this check a self-move would free the bytes it is about to keep.
    if (this != &o) {
        dtFree(bytes);
        bytes = o.bytes;
        size = o.size;
        o.bytes = nullptr;
        o.size = 0;
    }
    return *this;
}

NavTileBlob::~NavTileBlob() {
    dtFree(bytes);
}

uint64_t NavTileBlob::Hash() const {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// From here on the caller owns the bytes and must give them to Detour or to dtFree.
unsigned char* NavTileBlob::Release() {
    unsigned char* b = bytes;
    bytes = nullptr;
    size = 0;
    return b;
}

namespace {

// Recast reports trouble through its context; only errors are worth a line.
class DiagContext : public rcContext {
public:
    DiagContext() : rcContext(false) { enableLog(true); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::Diag("nav", std::string("recast: ") + std::string(msg, size_t(len)));
    }
};

// Owners for Recast's intermediate results, freed on every exit path.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* v) : p(v) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// These shape the polygons rather than what is walkable, so they are not authored. They follow
// Recast's own tiled sample, scaled to the cell size.
constexpr float kMaxEdgeLength = 12.0f;          // metres
constexpr float kMaxSimplificationError = 1.3f;  // cells
constexpr int kMaxVertsPerPoly = DT_VERTS_PER_POLYGON;
constexpr float kDetailSampleDistance = 6.0f;  // cells
constexpr float kDetailSampleMaxError = 1.0f;  // cell heights

}  // namespace

// The radius in whole cells plus three spare: 0.5 m at 0.25 m cells gives 2 + 3 = 5. Erosion also
// eats inwards from the grid's outer edge, and the border keeps that out of the tile.
// NavSurfaceMesh picks tiles and sources by the same figure.
int NavTileBuilder::BorderCells(const NavBuildSettings& s) {
    return int(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

NavTileBlob NavTileBuilder::Build(const NavBuildSettings& s, int tileX, int tileZ,
                                  const std::vector<NavSourceGeometryPtr>& sources) {
    if (sources.empty()) return {};
    DiagContext ctx;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so that rounding doesn't favour the agent.
    // At 0.25 m cell height, 1.8 m becomes 8 cells and a climb of 0.4 m becomes 1.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells(s);
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = kDetailSampleDistance * s.cellSize;
    cfg.detailSampleMaxError = kDetailSampleMaxError * s.cellHeight;

    const float tileWorld = s.TileWorldSize();
    const float pad = float(cfg.borderSize) * cfg.cs;
    // The vertical range comes from this tile's own sources, snapped to the cell-height grid, so that
    // a tile's result never depends on geometry elsewhere on the course.
    float minY = sources.front()->boundsMin.y, maxY = sources.front()->boundsMax.y;
    for (const auto& src : sources) {
        minY = std::min(minY, src->boundsMin.y);
        maxY = std::max(maxY, src->boundsMax.y);
    }
    cfg.bmin[0] = float(tileX) * tileWorld - pad;
    // Snapped down and then one cell lower: with 0.25 m cells a lowest point of 0.6 gives 0.5 and
    // then 0.25.
    cfg.bmin[1] = std::floor(minY / cfg.ch) * cfg.ch - cfg.ch;
    cfg.bmin[2] = float(tileZ) * tileWorld - pad;
    cfg.bmax[0] = float(tileX + 1) * tileWorld + pad;
    cfg.bmax[1] = std::ceil(maxY / cfg.ch) * cfg.ch + s.agentHeight;
    cfg.bmax[2] = float(tileZ + 1) * tileWorld + pad;

    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};

    std::vector<unsigned char> areas;
    for (const auto& src : sources) {
        int nt = int(src->triangles.size() / 3);
        int nv = int(src->vertices.size() / 3);
        if (nt == 0) continue;
        // Reset for each source, because rcMarkWalkableTriangles sets the walkable ones and leaves
        // the others alone. Steep triangles stay at RC_NULL_AREA but are rasterised all the same,
        // so they block.
        areas.assign(size_t(nt), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, src->vertices.data(), nv, src->triangles.data(),
                                nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, src->vertices.data(), nv, src->triangles.data(), areas.data(), nt,
                                  *solid, cfg.walkableClimb))
            return {};
    }

    // The order matters: the first filter makes low obstacles walkable, and the next two then take
    // out ledges and spots without headroom. Run later, it could undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return {};
    // Has to come before the regions are made, so that polygons end a radius away from walls and
    // an agent's centre can follow their edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // Layer partitioning: about a fifth cheaper than watershed on these floors and, unlike monotone
    // partitioning, it gives no long thin polygons; Recast advises it for small tiles.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return {};

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    if (cset->nconts == 0) return {};

    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0) return {};
    // Vertex indices are 16 bits with 0xffff kept as the null mark, so 65534 vertices is the most
    // that passes.
    if (pmesh->nverts >= 0xffff) {
        Log::Diag("nav", "tile " + std::to_string(tileX) + "," + std::to_string(tileZ) +
                             " has too many vertices; use a smaller tileSize");
        return {};
    }

    // Recast leaves the flags at zero, and the query filter in NavSurfaceMesh passes just polygons
    // with kNavWalkableFlag.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    // Detour reads from these arrays, so pmesh and dmesh have to live until dtCreateNavMeshData
    // returns.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    // Detour calls its second tile axis y; here it runs along z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // The bytes come from dtAlloc, which is why the blob frees them with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    return NavTileBlob(data, size);
}

}  // namespace scramble
