/*
 * Generates the built-in shapes as flat-shaded triangle lists and serves them by name. Each shape
 * function feeds corner points to its own Builder, which derives normals from the winding, then
 * bounds, and hands the result over as a shared const mesh. The first lookup or name listing
 * builds the whole table at once; later calls only read it, so callers asking for the same name
 * hold the same mesh.
 */
#include "platform/mesh/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>

namespace scramble {

namespace {
constexpr float kPi = 3.14159265358979323846f;

struct Builder {
    Mesh m;
    // The normal comes from the winding alone, so swapping two corners turns the face inside out.
    // Corners are appended anew for each triangle: the first uses indices 0, 1, 2, the second 3,
    // 4, 5. A triangle without area gets a zero normal.
    void Tri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = Cross(b - a, c - a).Normalized();
        uint32_t base = uint32_t(m.vertices.size());
        for (const Vec3& v : {a, b, c}) {
            m.vertices.push_back(v);
            m.normals.push_back(n);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    // Splits along the a-c diagonal, so the corners must run in order around a flat, convex
    // outline for both halves to share one normal.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Bounds start from the first vertex, not from zero, so they stay right for a shape that
    // doesn't contain the origin. The mesh is moved out, so a Builder is good for one shape.
    MeshPtr Done(std::string name) {
        m.name = std::move(name);
        if (!m.vertices.empty()) {
            m.boundsMin = m.boundsMax = m.vertices[0];
            for (const auto& v : m.vertices) {
                m.boundsMin = {std::min(m.boundsMin.x, v.x), std::min(m.boundsMin.y, v.y),
                               std::min(m.boundsMin.z, v.z)};
                m.boundsMax = {std::max(m.boundsMax.x, v.x), std::max(m.boundsMax.y, v.y),
                               std::max(m.boundsMax.z, v.z)};
            }
        }
        return std::make_shared<Mesh>(std::move(m));
    }
};

// Every triangle (a, b, c) is wound so that Cross(b - a, c - a) points out of the shape: the face
// normals, the renderer's back-face culling and the navigation builder's walkable test all read the
// same orientation.
MeshPtr Box() {
    Builder b;
    float h = 0.5f;
    Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    b.Quad(p[0], p[3], p[2], p[1]);  // -z
    b.Quad(p[5], p[6], p[7], p[4]);  // +z
    b.Quad(p[4], p[7], p[3], p[0]);  // -x
    b.Quad(p[1], p[2], p[6], p[5]);  // +x
    b.Quad(p[3], p[7], p[6], p[2]);  // +y
    b.Quad(p[4], p[0], p[1], p[5]);  // -y
    return b.Done("box");
}

// With phase 0 the first corner lies on +x; six sides then put corners at 0, 60 and 120 degrees,
// leaving a flat side centred on 90, which is +z.
MeshPtr Prism(const char* name, int sides, float radius, float phase) {
    Builder b;
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        float a = phase + 2 * kPi * float(i) / float(sides);
        ring.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    Vec3 up{0, 0.5f, 0}, dn{0, -0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        // The modulo closes the ring: the last side ends on the very corner the first began with.
        Vec3 a = ring[size_t(i)], c = ring[size_t((i + 1) % sides)];
        b.Quad(a + dn, a + up, c + up, c + dn);
        b.Tri(up, c + up, a + up);
        b.Tri(dn, a + dn, c + dn);
    }
    return b.Done(name);
}

MeshPtr Sphere(const char* name, float radius, float stretch) {
    // Latitude bands; with stretch > 0 the two halves are pulled apart into a capsule.
    Builder b;
    const int lat = 10, lon = 16;
    // The equator row belongs to both halves: the upper bands meet it pulled up, the lower ones
    // pulled down, and the straight side below joins the two copies.
    auto at = [&](int i, int j, bool upperBand) {
        float th = kPi * float(i) / float(lat);
        float ph = 2 * kPi * float(j) / float(lon);
        Vec3 v{radius * std::sin(th) * std::cos(ph), radius * std::cos(th),
               radius * std::sin(th) * std::sin(ph)};
        // For the capsule (radius and stretch 0.5) the top pole lands at y = 1, and the equator at
        // 0.5 or -0.5 depending on the band asking.
        bool up = i < lat / 2 || (i == lat / 2 && upperBand);
        v.y += up ? stretch : -stretch;
        return v;
    };
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            bool upper = i < lat / 2;
            Vec3 a = at(i, j, upper), c = at(i + 1, j, upper), d = at(i + 1, j + 1, upper),
                 e = at(i, j + 1, upper);
            // At a pole one row shrinks to a point, so one triangle of each cell has no area and
            // is left out.
            if (i != 0) b.Tri(a, e, c);
            if (i != lat - 1) b.Tri(e, d, c);
        }
    // Uses the same angles as the bands, so the side's edges line up with both equator copies.
    if (stretch > 0) {
        for (int j = 0; j < lon; ++j) {
            float ph0 = 2 * kPi * float(j) / float(lon), ph1 = 2 * kPi * float(j + 1) / float(lon);
            Vec3 a{radius * std::cos(ph0), stretch, radius * std::sin(ph0)};
            Vec3 c{radius * std::cos(ph1), stretch, radius * std::sin(ph1)};
            b.Quad(a - Vec3{0, 2 * stretch, 0}, a, c, c - Vec3{0, 2 * stretch, 0});
        }
    }
    return b.Done(name);
}

MeshPtr Plane() {
    Builder b;
    b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return b.Done("plane");
}

MeshPtr QuadMesh() {
    Builder b;
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return b.Done("quad");
}

// The slope climbs 1 over a run of 1, 45 degrees unless scaled; there is no front wall because the
// height at -z is zero.
MeshPtr Ramp() {
    Builder b;
    float h = 0.5f;
    Vec3 a{-h, -h, -h}, c{h, -h, -h}, d{h, -h, h}, e{-h, -h, h}, f{h, h, h}, g{-h, h, h};
    b.Quad(e, a, c, d);  // bottom
    b.Quad(a, g, f, c);  // slope, rising towards +z
    b.Quad(d, f, g, e);  // back wall at +z
    b.Tri(a, e, g);      // -x side
    b.Tri(c, f, d);      // +x side
    return b.Done("ramp");
}

MeshPtr Cone() {
    Builder b;
    const int sides = 16;
    Vec3 top{0, 0.5f, 0}, dn{0, -0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * float(i) / sides, a1 = 2 * kPi * float(i + 1) / sides;
        Vec3 p0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)},
            p1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
        b.Tri(p0, top, p1);
        b.Tri(dn, p0, p1);
    }
    return b.Done("cone");
}

// Each key is repeated as the mesh's own name and the two must agree.
std::map<std::string, MeshPtr, std::less<>> Build() {
    std::map<std::string, MeshPtr, std::less<>> m;
    m["box"] = Box();
    m["cylinder"] = Prism("cylinder", 20, 0.5f, 0);
    m["hexagon"] = Prism("hexagon", 6, 0.5f, 0);
    m["sphere"] = Sphere("sphere", 0.5f, 0);
    m["capsule"] = Sphere("capsule", 0.5f, 0.5f);
    m["plane"] = Plane();
    m["quad"] = QuadMesh();
    m["ramp"] = Ramp();
    m["cone"] = Cone();
    return m;
}

// A function-local static is initialised once, even when several threads make the first call.
const std::map<std::string, MeshPtr, std::less<>>& All() {
    static const auto meshes = Build();
    return meshes;
}
}  // namespace

MeshPtr PrimitiveMeshes::Get(std::string_view name) {
    const auto& all = All();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}

// Sorted alphabetically, as the map iterates.
const std::vector<std::string>& PrimitiveMeshes::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [k, v] : All()) n.push_back(k);
        return n;
    }();
    return names;
}

}  // namespace scramble
