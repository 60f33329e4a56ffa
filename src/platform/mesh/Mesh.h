#pragma once
// Triangle meshes shared by rendering, colliders and the navigation builder. Meshes are built in
// code from primitives and shared: every tile of a floor points at the same box.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"

namespace scramble {

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    /// Outward face normals per vertex (meshes are flat-shaded: vertices are not shared between faces).
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
    Vec3 boundsMin, boundsMax;

    size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// The built-in shapes, each of unit size centred on the origin unless noted:
/// "box" 1 x 1 x 1; "sphere" diameter 1; "cylinder" diameter 1, height 1 (axis y); "capsule" diameter
/// 1, height 2 (axis y); "hexagon" a hexagonal prism with corners 0.5 from the axis, height 1, flat
/// sides facing +-z; "plane" 1 x 1 in x/z facing up; "quad" 1 x 1 in x/y facing -z (sprites and
/// boards); "ramp" a wedge 1 x 1 x 1 rising towards +z; "cone" diameter 1, height 1.
class PrimitiveMeshes {
public:
    /// The shared mesh of that name, or nullptr when there is no such shape.
    static MeshPtr Get(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace scramble
