#include "platform/render/gl/GlMesh.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace scramble {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Smooth shapes share vertices between faces, with normals that follow the surface. Winding is the
// built-in meshes': Cross(b - a, c - a) points out of the shape.
struct SmoothBuilder {
    Mesh m;
    uint32_t Vertex(Vec3 p, Vec3 n) {
        m.vertices.push_back(p);
        m.normals.push_back(n.Normalized());
        return uint32_t(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
};

// A sphere of `radius` whose upper and lower halves are pulled `stretch` apart (a capsule).
MeshPtr RoundShape(const std::string& name, float radius, float stretch, int lat, int lon) {
    SmoothBuilder b;
    std::vector<uint32_t> ring;
    // Rows from top pole to bottom pole; the equator row is doubled when stretched.
    std::vector<std::pair<float, float>> rows;  // (theta, y offset)
    for (int i = 0; i <= lat; ++i) {
        float th = kPi * float(i) / float(lat);
        if (stretch > 0 && i == lat / 2) {
            rows.push_back({th, stretch});
            rows.push_back({th, -stretch});
        } else {
            rows.push_back({th, i < lat / 2 ? stretch : -stretch});
        }
    }
    std::vector<std::vector<uint32_t>> idx(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (int j = 0; j <= lon; ++j) {
            float th = rows[r].first, ph = 2 * kPi * float(j) / float(lon);
            Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            Vec3 p = n * radius + Vec3{0, rows[r].second, 0};
            idx[r].push_back(b.Vertex(p, n));
        }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int j = 0; j < lon; ++j) {
            uint32_t a = idx[r][size_t(j)], e = idx[r][size_t(j + 1)];
            uint32_t c = idx[r + 1][size_t(j)], d = idx[r + 1][size_t(j + 1)];
            // Same orientation as the engine's sphere: (a, e, c) and (e, d, c).
            b.Tri(a, e, c);
            b.Tri(e, d, c);
        }
    b.m.name = name;
    return std::make_shared<Mesh>(std::move(b.m));
}

MeshPtr SmoothCylinder(int sides) {
    SmoothBuilder b;
    Vec3 up{0, 0.5f, 0}, dn{0, -0.5f, 0};
    std::vector<Vec3> ring;
    for (int i = 0; i <= sides; ++i) {
        float a = 2 * kPi * float(i) / float(sides);
        ring.push_back({0.5f * std::cos(a), 0, 0.5f * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i) {
        Vec3 a = ring[size_t(i)], c = ring[size_t(i + 1)];
        uint32_t a0 = b.Vertex(a + dn, a), c0 = b.Vertex(c + dn, c), c1 = b.Vertex(c + up, c),
                 a1 = b.Vertex(a + up, a);
        b.Tri(a0, a1, c1);
        b.Tri(a0, c1, c0);
        uint32_t t = b.Vertex(up, {0, 1, 0}), tc = b.Vertex(c + up, {0, 1, 0}),
                 ta = b.Vertex(a + up, {0, 1, 0});
        b.Tri(t, tc, ta);
        uint32_t d = b.Vertex(dn, {0, -1, 0}), da = b.Vertex(a + dn, {0, -1, 0}),
                 dc = b.Vertex(c + dn, {0, -1, 0});
        b.Tri(d, da, dc);
    }
    b.m.name = "cylinder";
    return std::make_shared<Mesh>(std::move(b.m));
}
}  // namespace

GlMesh::Detail GlMesh::DetailFor(float radiusPixels) {
    // A polygon of n sides strays r (1 - cos(pi / n)) from its circle: ten sides at 40 pixels and
    // eight at 16 stray under two pixels, where the fine mesh's outline is as good as round.
    if (radiusPixels >= 40) return Detail::Fine;
    if (radiusPixels >= 16) return Detail::Coarse;
    return Detail::Tiny;
}

MeshPtr GlMesh::CoarseStandIn(const Mesh& mesh, Detail detail) {
    static const MeshPtr sphere = RoundShape("sphere", 0.5f, 0, 6, 10);
    static const MeshPtr capsule = RoundShape("capsule", 0.5f, 0.5f, 6, 10);
    static const MeshPtr cylinder = SmoothCylinder(12);
    static const MeshPtr tinySphere = RoundShape("sphere", 0.5f, 0, 4, 8);
    static const MeshPtr tinyCapsule = RoundShape("capsule", 0.5f, 0.5f, 4, 8);
    static const MeshPtr tinyCylinder = SmoothCylinder(8);
    if (detail == Detail::Fine) return nullptr;
    bool tiny = detail == Detail::Tiny;
    if (mesh.name == "sphere") return tiny ? tinySphere : sphere;
    if (mesh.name == "capsule") return tiny ? tinyCapsule : capsule;
    if (mesh.name == "cylinder") return tiny ? tinyCylinder : cylinder;
    return nullptr;
}

MeshPtr GlMesh::SmoothStandIn(const Mesh& mesh) {
    // Only the shared built-ins are replaced: their vertex counts identify them.
    static const MeshPtr sphere = RoundShape("sphere", 0.5f, 0, 14, 24);
    static const MeshPtr capsule = RoundShape("capsule", 0.5f, 0.5f, 14, 24);
    static const MeshPtr cylinder = SmoothCylinder(32);
    if (mesh.name == "sphere") return sphere;
    if (mesh.name == "capsule") return capsule;
    if (mesh.name == "cylinder") return cylinder;
    return nullptr;
}

GlMesh::~GlMesh() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

void GlMesh::Upload(const Mesh& source) {
    MeshPtr standIn = SmoothStandIn(source);
    UploadExact(standIn ? *standIn : source);
}

void GlMesh::UploadExact(const Mesh& mesh) {
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 6);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& p = mesh.vertices[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    indexCount = int(mesh.indices.size());
}

void GlMesh::DrawInstanced(GLuint instanceBuffer, size_t byteOffset, int count) const {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3 has no base instance, so the per-instance attributes are re-pointed for each batch.
    const GLsizei stride = sizeof(GlInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(GlInstance, model) + c * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(GlInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(GlInstance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace scramble
