#pragma once
// Internal to the nav module: turns the world-space triangles of the sources around one tile into
// Detour tile data. A build reads only its inputs and writes only its result, so tiles can be built
// on any thread, and the same inputs always give the same bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/nav/NavBuildSettings.h"

namespace scramble {

/// The triangles of one source in world space, captured when the source switched on. Immutable
/// once captured, so that build jobs on other threads can share it.
struct NavSourceGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three per triangle, wound so that walkable faces point up
    Vec3 boundsMin, boundsMax;
};
using NavSourceGeometryPtr = std::shared_ptr<const NavSourceGeometry>;

/// Detour tile data, owned until handed to a dtNavMesh.
class NavTileBlob {
public:
    NavTileBlob() = default;
    NavTileBlob(unsigned char* data, int size) : bytes(data), size(size) {}
    NavTileBlob(NavTileBlob&& o) noexcept : bytes(o.bytes), size(o.size) { o.bytes = nullptr, o.size = 0; }
    NavTileBlob& operator=(NavTileBlob&& o) noexcept;
    ~NavTileBlob();

    const unsigned char* Data() const { return bytes; }
    int Size() const { return size; }
    bool Empty() const { return size == 0; }
    /// FNV-1a of the bytes as built. Detour writes links into tile data once it holds it, so tiles
    /// are compared by the hash taken before that.
    uint64_t Hash() const;
    /// Gives up ownership (to a dtNavMesh that frees it).
    unsigned char* Release();

private:
    unsigned char* bytes = nullptr;
    int size = 0;
};

/// Polygons of built tiles carry this flag; the query filter asks for it.
constexpr unsigned short kNavWalkableFlag = 1;

class NavTileBuilder {
public:
    /// Builds tile (tileX, tileZ) of the grid that starts at the world origin. `sources` are those
    /// whose bounds reach the tile or its border; an empty blob means nothing walkable there.
    static NavTileBlob Build(const NavBuildSettings& settings, int tileX, int tileZ,
                             const std::vector<NavSourceGeometryPtr>& sources);
    /// Cells around a tile whose geometry still shapes it (erosion and region growth look that far).
    static int BorderCells(const NavBuildSettings& settings);
};

}  // namespace scramble
