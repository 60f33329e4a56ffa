#pragma once
// The closest points of a pair with compound shapes, as Bullet's compound algorithm reports them when
// it is asked for points within a reach (btManifoldResult::m_closestPointDistanceThreshold > 0), as
// every contestant's pair is.
//
// Asked so, Bullet's compound algorithm keeps nothing from one call to the next: each call, for every
// child whose bounding box (widened by the reach) meets the other shape's, it makes a closest-points
// algorithm for the child against the other shape, asks it once and frees it. Against another
// compound that algorithm is a compound algorithm again, whose constructor first makes a contact
// algorithm for each of the other's children, only to free them unused. The answer is a function of
// the shapes and their poses alone. CompoundClosestPoints walks the same children in the same order
// with the same box tests and asks the same leaf algorithms the same questions through the same
// result, which so receives the same calls bit for bit, without the compound algorithms between.
//
// The pair's own (persistent) compound algorithm is then never asked: that is the same only while
// nothing it keeps matters, which CanWalkCompounds checks (see there).
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace scramble {

/// Whether CompoundClosestPoints answers the pair of these shapes as Bullet would: one of them at
/// least a compound, no compound with a bounding-box tree (Bullet walks those in the tree's order),
/// no child-pair filter installed, and every pair of leaves one of the convex shapes whose contact
/// algorithm makes no manifold when it is made (box, capsule, cylinder, sphere, convex hull; neither
/// box against box nor sphere against sphere). The pair's compound algorithm makes those contact
/// algorithms beforehand and frees them as children part; one that held a manifold would leave the
/// dispatcher's manifolds in another order when freed at another time.
bool CanWalkCompounds(const btCollisionShape* a, const btCollisionShape* b);

/// The thresholds Bullet's dispatcher gives a manifold it makes for two objects (getNewManifold).
void ManifoldThresholds(const btCollisionDispatcher& dispatcher, const btCollisionObject* a,
                        const btCollisionObject* b, btScalar& breaking, btScalar& processing);

/// Bullet's compound algorithm's processCollision for the pair (w0, w1) in that order, with `result`
/// asking for points within its closest-point threshold (which must be above 0).
///
/// `scratch`, when given, is an empty manifold with the thresholds ManifoldThresholds gives for the
/// pair's two objects: each leaf algorithm is handed it (its bodies set to the leaf's order) instead
/// of making one of its own, which Bullet would make with just those, use and free. That is the same
/// only while the manifold stays empty, as it does for a result that never adds points to its
/// manifold; a leaf finding the scratch not empty makes its own.
///
/// `kept`: how far apart the result keeps points (it drops the ones beyond). A capsule and a box
/// surely farther apart than that are not asked: every point GJK would give them is dropped.
/// [Limit: CanWalkCompounds(w0's shape, w1's shape)]
void CompoundClosestPoints(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* w0,
                           const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                           btManifoldResult& result, btPersistentManifold* scratch = nullptr,
                           btScalar kept = BT_LARGE_FLOAT);

}  // namespace scramble
