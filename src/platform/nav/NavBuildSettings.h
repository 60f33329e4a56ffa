#pragma once
// The values a walkable surface is built with. A NavMeshSurface authors them per course; the tile
// builder reads them. Keep them the same for every tile of one surface: tiles built with different
// values do not join up.
namespace scramble {

struct NavBuildSettings {
    /// Clearance kept from walls and edges, in metres. [Limit: > 0]
    float agentRadius = 0.35f;
    /// Headroom an agent needs, in metres. [Limit: > 0]
    float agentHeight = 2.0f;
    /// Tallest step an agent walks up or down, in metres. [Limit: >= 0]
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, in degrees. [Limit: 0 to 90]
    float agentMaxSlope = 45.0f;
    /// Voxel width in x and z, in metres. Walls and edges keep agents away by the radius rounded up
    /// to whole cells (0.5 m for the default radius, a little more than a contestant's capsule);
    /// finer cells cost build time in proportion to their count: at 0.175 m a rebuild after a floor
    /// drops takes twice as long as at 0.25 m. [Limit: > 0]
    float cellSize = 0.25f;
    /// Voxel height, in metres; climb and headroom are rounded to it. [Limit: > 0]
    float cellHeight = 0.1f;
    /// Width of one navigation tile, in cells (12 m by default). A rebuild redoes whole tiles, so
    /// smaller tiles make one dropped floor tile cheaper to rebuild, and bigger ones spend less on
    /// the border every tile builds around itself, which is what counts when many drop at once.
    /// [Limit: 8 to 256]
    int tileSize = 48;
    /// Islands smaller than this are dropped, in square metres. [Limit: >= 0]
    float minRegionArea = 1.0f;

    /// Size of one tile in metres.
    float TileWorldSize() const { return float(tileSize) * cellSize; }
};

}  // namespace scramble
