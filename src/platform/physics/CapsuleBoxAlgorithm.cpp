#include "platform/physics/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btPoolAllocator.h>

namespace scramble {

namespace {
// What GJK's distance may fall short of the true one by, in rounding, at the coordinates of a
// course (a few hundred units): far below this.
constexpr btScalar kRoundingSlack = 0.01f;
}  // namespace

void CopyPose(const btTransform& t, btScalar* out) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = t.getBasis()[r][c];
    for (int i = 0; i < 3; ++i) out[9 + i] = t.getOrigin()[i];
}

float CapsuleBoxGapBound(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                         const btTransform& boxPose) {
    int up = capsule.getUpAxis();
    btVector3 axis = capsulePose.getBasis().getColumn(up) * capsule.getHalfHeight();
    btVector3 p0 = boxPose.invXform(capsulePose.getOrigin() + axis);
    btVector3 p1 = boxPose.invXform(capsulePose.getOrigin() - axis);
    btVector3 half = box.getHalfExtentsWithMargin();
    btScalar gap2 = 0;
    for (int i = 0; i < 3; ++i) {
        btScalar lo = std::min(p0[i], p1[i]), hi = std::max(p0[i], p1[i]);
        btScalar g = std::max({lo - half[i], -half[i] - hi, btScalar(0)});
        gap2 += g * g;
    }
    return btSqrt(gap2) - capsule.getRadius();
}

bool CapsuleBoxAlgorithm::Question::operator==(const Question& q) const {
    return shape0 == q.shape0 && shape1 == q.shape1 && flags0 == q.flags0 && flags1 == q.flags1 &&
           std::memcmp(&reach, &q.reach, sizeof reach) == 0 && std::memcmp(pose, q.pose, sizeof pose) == 0;
}

// Passes GJK's points on to the real result and keeps a copy. Bullet's algorithm sets the
// manifold on the result it is given and refreshes it through that result: both act on the same
// manifold and objects as the real result would.
struct CapsuleBoxAlgorithm::Recorder : btManifoldResult {
    btManifoldResult& real;
    Point points[kKept];
    int count = 0;
    explicit Recorder(btManifoldResult& r) : real(r) {
        m_manifoldPtr = r.getPersistentManifold();
        m_body0Wrap = r.getBody0Wrap();
        m_body1Wrap = r.getBody1Wrap();
        m_closestPointDistanceThreshold = r.m_closestPointDistanceThreshold;
    }
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        if (count < kKept) points[count] = {normalOnB, pointOnB, depth};
        ++count;
        real.setPersistentManifold(m_manifoldPtr);
        real.addContactPoint(normalOnB, pointOnB, depth);
    }
};

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* w0,
                                         const btCollisionObjectWrapper* w1,
                                         btConvexPenetrationDepthSolver* depth, int perturbations,
                                         int perturbationThreshold)
    : btConvexConvexAlgorithm(ci.m_manifold, ci, w0, w1, depth, perturbations, perturbationThreshold),
      ownManifold(ci.m_manifold == nullptr),
      // Perturbed queries add points while the manifold holds few: then the answer depends on the
      // manifold too, and is not kept.
      keepable(perturbations == 0) {}

CapsuleBoxAlgorithm::Question CapsuleBoxAlgorithm::Ask(const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1,
                                                       const btManifoldResult& out) {
    Question q{};
    q.shape0 = w0->getCollisionShape();
    q.shape1 = w1->getCollisionShape();
    q.flags0 = w0->getCollisionObject()->getCollisionFlags();
    q.flags1 = w1->getCollisionObject()->getCollisionFlags();
    q.reach = out.m_closestPointDistanceThreshold;
    CopyPose(w0->getWorldTransform(), q.pose);
    CopyPose(w1->getWorldTransform(), q.pose + 12);
    return q;
}

bool CapsuleBoxAlgorithm::FarApart(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                   btScalar reach) const {
    bool capsuleFirst = w0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* c = capsuleFirst ? w0 : w1;
    const btCollisionObjectWrapper* b = capsuleFirst ? w1 : w0;
    if (c->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    float gap = CapsuleBoxGapBound(
        *static_cast<const btCapsuleShape*>(c->getCollisionShape()), c->getWorldTransform(),
        *static_cast<const btBoxShape*>(b->getCollisionShape()), b->getWorldTransform());
    return gap > reach + kRoundingSlack;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* w0,
                                           const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                                           btManifoldResult* out) {
    // Bullet's algorithm makes its manifold on the first call; until then there is nothing to
    // reuse and the first call is its own.
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (manifold) {
        Question q = Ask(w0, w1, *out);
        bool same = remembered && q == last;
        // GJK reports points up to the manifold's breaking threshold plus the reach asked for;
        // every result drops the ones beyond that.
        if (same ||
            FarApart(w0, w1,
                     manifold->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold)) {
            out->setPersistentManifold(manifold);
            if (same) {
                for (int i = 0; i < kept; ++i)
                    out->addContactPoint(points[i].normalOnB, points[i].pointOnB, points[i].depth);
                ++replayed;
            } else {
                kept = 0;
                ++skipped;
            }
            if (ownManifold) out->refreshContactPoints();
            last = q;
            remembered = true;
            return;
        }
    }
    Recorder recorder(*out);
    btConvexConvexAlgorithm::processCollision(w0, w1, info, &recorder);
    out->setPersistentManifold(recorder.getPersistentManifold());
    remembered = keepable && recorder.count <= kKept;
    if (!remembered) return;
    kept = recorder.count;
    std::copy(recorder.points, recorder.points + kept, points);
    last = Ask(w0, w1, *out);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
    const btCollisionObjectWrapper* w1) {
    // The dispatcher's pool holds Bullet's own algorithms, and hands out one of its slots whatever
    // the size asked for; one that is too small would be overrun. Freeing tells the two apart.
    auto* dispatcher = static_cast<btCollisionDispatcher*>(ci.m_dispatcher1);
    bool fits =
        size_t(dispatcher->getCollisionConfiguration()->getCollisionAlgorithmPool()->getElementSize()) >=
        sizeof(CapsuleBoxAlgorithm);
    void* mem = fits ? dispatcher->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm))
                     : btAlignedAlloc(sizeof(CapsuleBoxAlgorithm), 16);
    return new (mem) CapsuleBoxAlgorithm(ci, w0, w1, depth, perturbations, perturbationThreshold);
}

}  // namespace scramble
