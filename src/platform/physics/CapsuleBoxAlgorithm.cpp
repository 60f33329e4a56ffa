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

#include "platform/physics/BulletMath.h"

namespace scramble {

namespace {
// What GJK's distance may fall short of the true one by, in rounding, at the coordinates of a
// course (a few hundred units): far below this.
constexpr btScalar kRoundingSlack = 0.01f;
// Cores closer than this count as meeting, where GJK's answer comes from its penetration solver.
constexpr btScalar kCoreContact = 1e-3f;
}  // namespace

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

bool CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, btVector3& normalOnBox, btVector3& pointOnBox,
                       btScalar& distance) {
    // In the box's frame: the segment p + t d, t in [0, 1], against the core [-h, h]. The squared
    // distance to the core is a sum over the axes of (|x| - h)^2 where |x| > h: convex and
    // quadratic between the parameters where the segment crosses a face plane.
    int up = capsule.getUpAxis();
    btVector3 axis = capsulePose.getBasis().getColumn(up) * capsule.getHalfHeight();
    btVector3 p = boxPose.invXform(capsulePose.getOrigin() - axis);
    btVector3 d = boxPose.invXform(capsulePose.getOrigin() + axis) - p;
    btVector3 h = box.getHalfExtentsWithoutMargin();
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar side : {-h[i], h[i]}) {
            btScalar t = (side - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // At most eight: insertion keeps them in order.
    for (int k = 1; k < n; ++k)
        for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    auto gap2 = [&](btScalar t) {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar x = p[i] + t * d[i];
            btScalar g = x > h[i] ? x - h[i] : x < -h[i] ? -h[i] - x : btScalar(0);
            sum += g * g;
        }
        return sum;
    };
    // A segment lying along a face is equally near over a stretch, where GJK settles anywhere:
    // the middle of the stretch stands for it.
    btScalar best = gap2(0), lo = 0, hi = 0;
    for (int k = 0; k + 1 < n; ++k) {
        btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0) continue;
        // The axes outside the core over this stretch, read at its middle.
        btScalar mid = (t0 + t1) * 0.5f, num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar x = p[i] + mid * d[i];
            if (x > h[i]) {
                num += d[i] * (p[i] - h[i]);
                den += d[i] * d[i];
            } else if (x < -h[i]) {
                num += d[i] * (p[i] + h[i]);
                den += d[i] * d[i];
            }
        }
        if (den == 0) {
            btScalar g = gap2(t0);
            if (g < best) {
                best = g;
                lo = t0;
                hi = t1;
            } else if (g == best && t0 <= hi) {
                hi = t1;
            }
            continue;
        }
        btScalar t = std::clamp(-num / den, t0, t1);
        btScalar g = gap2(t);
        if (g < best) {
            best = g;
            lo = hi = t;
        }
    }
    btScalar bestT = (lo + hi) * 0.5f;
    btVector3 onSegment = p + d * bestT;
    btVector3 onCore(std::clamp(onSegment.x(), -h.x(), h.x()), std::clamp(onSegment.y(), -h.y(), h.y()),
                     std::clamp(onSegment.z(), -h.z(), h.z()));
    btVector3 apart = onSegment - onCore;
    btScalar length = apart.length();
    // Touching the core: Bullet goes to its penetration solver.
    if (length < kCoreContact) return false;
    btVector3 normal = apart / length;
    normalOnBox = boxPose.getBasis() * normal;
    pointOnBox = boxPose(onCore + normal * box.getMargin());
    distance = length - capsule.getRadius() - box.getMargin();
    return true;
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

bool CapsuleBoxBeyond(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                      btScalar reach) {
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
            CapsuleBoxBeyond(
                w0, w1, manifold->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold)) {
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
