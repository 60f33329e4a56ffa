#pragma once
// Capsule against box, the pair every contestant has with the floor, the walls and most obstacles.
//
// Bullet's convex algorithm answers it by GJK, and its answer is a function of the two shapes, their
// poses, the thresholds asked for and the depth solver. This algorithm is Bullet's, with two
// shortcuts that give the same calls on the result, bit for bit:
//   - poses unchanged since the last call (a contestant standing still, the floor under it): the
//     last call's points are handed over again instead of running GJK;
//   - a capsule's segment whose bounding box, in the box's frame, is farther from the box than the
//     radius plus the farthest a point can be kept: GJK's point would be dropped, so it is not run.
//     Broadphase boxes are padded by the contact reach and touch at a corner long before the
//     shapes do: most of a running contestant's pairs are such.
// The manifold is made and refreshed when Bullet's algorithm does, so the dispatcher's manifolds,
// and with them the solver's order, stay as they were.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace scramble {

/// A lower bound of the gap between a capsule and a box, both posed in the world: the distance
/// from the box to the bounding box of the capsule's segment in the box's frame, less the radius
/// (negative when they may overlap). Exact while the segment lies along an axis of the box (an
/// upright capsule and a box turned about the vertical only).
float CapsuleBoxGapBound(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                         const btTransform& boxPose);

/// The closest points of a capsule and a box as Bullet's GJK finds them while their cores (the
/// capsule's segment, the box shrunk by its margin) are apart: normal on the box towards the
/// capsule, the point on the box's surface (margin included) and the gap (negative within the
/// margins). False when the segment meets the core, where Bullet's answer is its penetration
/// depth instead.
bool CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, btVector3& normalOnBox, btVector3& pointOnBox,
                       btScalar& distance);

/// Whether the two are a capsule and a box (in either order) surely farther apart than `reach`:
/// their gap bound exceeds it by more than GJK's distance can fall short in rounding, so any point
/// GJK reports for them lies beyond `reach`.
bool CapsuleBoxBeyond(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btScalar reach);

class CapsuleBoxAlgorithm : public btConvexConvexAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                        const btCollisionObjectWrapper* w1, btConvexPenetrationDepthSolver* depth,
                        int perturbations, int perturbationThreshold);

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    /// How many calls were answered without GJK, for tests: from the last call's points, or as
    /// too far apart.
    int Replayed() const { return replayed; }
    int Skipped() const { return skipped; }

    /// Makes these for capsule-box pairs, in the settings of Bullet's own convex algorithm.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btConvexPenetrationDepthSolver* depth;
        int perturbations, perturbationThreshold;
        explicit CreateFunc(const btConvexConvexAlgorithm::CreateFunc& bullet)
            : depth(bullet.m_pdSolver),
              perturbations(bullet.m_numPerturbationIterations),
              perturbationThreshold(bullet.m_minimumPointsPerturbationThreshold) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

    /// The most points one call keeps for handing over again (GJK gives one).
    static constexpr int kKept = 4;

private:
    // Everything the answer depends on besides the depth solver, whose answers differ only for
    // trigger pairs: the collision flags say whether the pair is one.
    struct Question {
        const btCollisionShape* shape0;
        const btCollisionShape* shape1;
        int flags0, flags1;
        btScalar reach;
        btScalar pose[24];
        bool operator==(const Question& q) const;
    };
    struct Point {
        btVector3 normalOnB, pointOnB;
        btScalar depth;
    };
    struct Recorder;

    static Question Ask(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btManifoldResult& out);

    bool ownManifold;
    bool keepable;
    bool remembered = false;
    int kept = 0;
    int replayed = 0, skipped = 0;
    Question last{};
    Point points[kKept];
};

}  // namespace scramble
