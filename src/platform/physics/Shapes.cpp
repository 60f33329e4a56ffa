// The shapes of the collider kinds, built in world units for a world scale.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/mesh/MeshHolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
// Mirrored objects have negative scale components, while sizes need magnitudes.
Vec3 Abs(const Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Degenerate sizes would make Bullet divide by zero; a hair of thickness keeps flat boards valid.
constexpr float kMinExtent = 1e-3f;

// A missing MeshHolder, or one without a mesh, falls back to the primitive box.
const Mesh* MeshOf(const Collider& c) {
    auto* holder = c.Object().GetComponent<MeshHolder>();
    return holder && holder->mesh ? holder->mesh.Get() : PrimitiveMeshes::Get("box").get();
}

// Triangle meshes keep their vertex data; the shape refers to it, so both live together.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialised before the member, so m.get() is read while m still owns the mesh.
    // Bullet builds its tree over the triangles right here, so they must all have been added
    // before.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> m)
        : btBvhTriangleMeshShape(m.get(), true), data(std::move(m)) {}

private:
    std::unique_ptr<btTriangleMesh> data;
};
}  // namespace

// Bullet takes half extents: size (4, 0, 4) at scale 1 gives (2, 0.001, 2), and the margin shrinks
// to 0.0005.
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    Vec3 half = Scale(Abs(size), Abs(scale)) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside a box; a thin box cannot hold the default margin.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

// A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3) becomes 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    Vec3 s = Abs(scale);
    return std::make_unique<btSphereShape>(std::max(radius * std::max({s.x, s.y, s.z}), kMinExtent));
}

// Gives the full height, caps included, and never less than the two caps. The sizing matches
// BuildShape, so a change to one belongs in the other too.
void CapsuleCollider::WorldSize(float& worldRadius, float& worldHeight) const {
    Vec3 s = Abs(GetTransform().LossyScale());
    float along = direction == 0 ? s.x : direction == 2 ? s.z : s.y;
    float across = direction == 0   ? std::max(s.y, s.z)
                   : direction == 2 ? std::max(s.x, s.y)
                                    : std::max(s.x, s.z);
    worldRadius = std::max(radius * across, kMinExtent);
    worldHeight = std::max(height * along, 2 * worldRadius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    Vec3 s = Abs(scale);
    // Direction 0 is the x axis, 2 is z, and any other value means y. Length scales along that
    // axis, the radius by the larger of the other two.
    float along = direction == 0 ? s.x : direction == 2 ? s.z : s.y;
    float across = direction == 0   ? std::max(s.y, s.z)
                   : direction == 2 ? std::max(s.x, s.y)
                                    : std::max(s.x, s.z);
    // Radius 0.5 and height 2 at scale 1 leave a cylinder of 1; a height below 1 leaves 0, which
    // is a sphere.
    float r = std::max(radius * across, kMinExtent);
    // Bullet's capsule height is the cylinder between the caps.
    float cylinder = std::max(height * along - 2 * r, 0.0f);
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// The cylinder stands along y. Bullet takes half extents, hence the halved height: 2 becomes 1.
// Uneven x and z scales use the larger, keeping it round.
std::unique_ptr<btCollisionShape> CylinderCollider::BuildShape(const Vec3& scale) const {
    Vec3 s = Abs(scale);
    float r = std::max(radius * std::max(s.x, s.z), kMinExtent);
    float h = std::max(height * s.y * 0.5f, kMinExtent);
    return std::make_unique<btCylinderShape>(btVector3(r, h, r));
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape(const Vec3& scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    const Mesh* mesh = MeshOf(*this);
    // Flat-shaded meshes repeat each corner once per face; the hull needs each corner once.
    std::vector<Vec3> unique;
    // Points are compared after scaling, and the limit is a squared distance: corners within
    // 0.00001 units merge. Each vertex is checked against all kept ones, so the cost grows steeply
    // with detailed meshes.
    for (const Vec3& v : mesh->vertices) {
        Vec3 p = Scale(v, scale);
        bool seen = false;
        for (const Vec3& u : unique)
            if ((u - p).SqrLength() < 1e-10f) {
                seen = true;
                break;
            }
        if (!seen) unique.push_back(p);
    }
    // Passing false puts off the bounds update for each point; recalcLocalAabb then does it once,
    // and must follow the last point.
    for (const Vec3& p : unique) hull->addPoint(ToBt(p), false);
    hull->recalcLocalAabb();
    // Bullet adds a hull's margin outside its points, so a small one keeps the surface close to
    // the mesh.
    hull->setMargin(0.01f);
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    const Mesh* mesh = MeshOf(*this);
    auto data = std::make_unique<btTriangleMesh>();
    // Three indices make a triangle, and one or two left over at the end are ignored. Passing true
    // lets Bullet reuse equal vertices.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        data->addTriangle(ToBt(Scale(mesh->vertices[mesh->indices[i]], scale)),
                          ToBt(Scale(mesh->vertices[mesh->indices[i + 1]], scale)),
                          ToBt(Scale(mesh->vertices[mesh->indices[i + 2]], scale)), true);
    // Comes after the loop because the constructor builds the tree from the finished triangles.
    return std::make_unique<OwnedTriangleMeshShape>(std::move(data));
}

}  // namespace scramble
