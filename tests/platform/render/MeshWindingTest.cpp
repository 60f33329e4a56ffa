#include <gtest/gtest.h>

#include "platform/mesh/Mesh.h"
#include "platform/render/gl/GlMesh.h"

namespace scramble::testing {
namespace {

// Every built-in shape winds its triangles so that Cross(b - a, c - a) points out of the shape, and
// its stored normals agree: the renderer culls back faces by that winding and the navigation builder
// reads floors by it, so neither has to second-guess a shape.
struct Outside {
    const char* shape;
    /// Where "out" is measured from: the centre for closed shapes, below the face for flat ones.
    Vec3 inside;
};

void PrintTo(const Outside& row, std::ostream* out) {
    *out << row.shape;
}

class MeshWindingTest : public ::testing::TestWithParam<Outside> {};

TEST_P(MeshWindingTest, EveryTriangleAndNormalFacesOutwards) {
    MeshPtr mesh = PrimitiveMeshes::Get(GetParam().shape);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]];
        Vec3 c = mesh->vertices[mesh->indices[i + 2]];
        Vec3 n = Cross(b - a, c - a);
        Vec3 out = (a + b + c) * (1.0f / 3.0f) - GetParam().inside;
        EXPECT_GT(Dot(n, out), 0) << GetParam().shape << " triangle " << i / 3;
        EXPECT_GT(Dot(mesh->normals[mesh->indices[i]], n.Normalized()), 0.99f)
            << GetParam().shape << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshWindingTest,
                         ::testing::Values(Outside{"box", {}}, Outside{"cylinder", {}},
                                           Outside{"hexagon", {}}, Outside{"cone", {}}, Outside{"sphere", {}},
                                           Outside{"capsule", {}}, Outside{"ramp", {0, -1.0f / 6, 1.0f / 6}},
                                           Outside{"plane", {0, -1, 0}}, Outside{"quad", {0, 0, 1}}),
                         [](const ::testing::TestParamInfo<Outside>& info) {
                             return std::string(info.param.shape);
                         });

TEST(MeshWindingTest, TheRoundStandInsWindLikeTheShapesTheyReplace) {
    for (const char* shape : {"sphere", "capsule", "cylinder"}) {
        MeshPtr base = PrimitiveMeshes::Get(shape);
        for (MeshPtr m : {GlMesh::SmoothStandIn(*base), GlMesh::CoarseStandIn(*base),
                          GlMesh::CoarseStandIn(*base, GlMesh::Detail::Tiny)}) {
            ASSERT_NE(m, nullptr) << shape;
            for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                     c = m->vertices[m->indices[i + 2]];
                Vec3 n = Cross(b - a, c - a);
                if (n.Length() < 1e-7f) continue;  // the poles' slivers
                EXPECT_GT(Dot(n, a + b + c), 0) << shape << " triangle " << i / 3;
            }
        }
    }
}

// Round parts far away take fewer triangles: the level follows the radius on screen, each coarser
// level only where its outline stays within about two pixels of the fine one's.
TEST(MeshWindingTest, RoundPartsTakeCoarserMeshesAsTheyShrinkOnScreen) {
    struct Row {
        float radiusPixels;
        GlMesh::Detail detail;
    };
    for (Row row :
         {Row{300, GlMesh::Detail::Fine}, Row{40, GlMesh::Detail::Fine}, Row{39, GlMesh::Detail::Coarse},
          Row{16, GlMesh::Detail::Coarse}, Row{15, GlMesh::Detail::Tiny}, Row{0.2f, GlMesh::Detail::Tiny}})
        EXPECT_EQ(GlMesh::DetailFor(row.radiusPixels), row.detail) << row.radiusPixels << " pixels";
    MeshPtr sphere = PrimitiveMeshes::Get("sphere");
    size_t coarse = GlMesh::CoarseStandIn(*sphere)->indices.size();
    EXPECT_LT(GlMesh::CoarseStandIn(*sphere, GlMesh::Detail::Tiny)->indices.size(), coarse);
    EXPECT_LT(coarse, GlMesh::SmoothStandIn(*sphere)->indices.size());
    EXPECT_EQ(GlMesh::CoarseStandIn(*sphere, GlMesh::Detail::Fine), nullptr);
}

}  // namespace
}  // namespace scramble::testing
