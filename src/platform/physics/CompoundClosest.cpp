#include "platform/physics/CompoundClosest.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/CapsuleBoxAlgorithm.h"

namespace scramble {

namespace {

// The leaves whose contact algorithms, against one another, are Bullet's convex algorithm (or ours
// for a capsule and a box), neither of which makes a manifold before it is first asked.
bool PlainConvex(int type) {
    return type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
           type == CYLINDER_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           type == CONVEX_HULL_SHAPE_PROXYTYPE;
}

bool LeavesPair(const btCollisionShape* leaf, const btCollisionShape* other) {
    if (other->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(other);
        if (compound->getDynamicAabbTree()) return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!LeavesPair(leaf, compound->getChildShape(i))) return false;
        return true;
    }
    int a = leaf->getShapeType(), b = other->getShapeType();
    return PlainConvex(a) && PlainConvex(b) && !(a == BOX_SHAPE_PROXYTYPE && b == BOX_SHAPE_PROXYTYPE) &&
           !(a == SPHERE_SHAPE_PROXYTYPE && b == SPHERE_SHAPE_PROXYTYPE);
}

bool Walkable(const btCollisionShape* a, const btCollisionShape* b) {
    if (!a->isCompound()) return LeavesPair(a, b);
    const auto* compound = static_cast<const btCompoundShape*>(a);
    if (compound->getDynamicAabbTree()) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!Walkable(compound->getChildShape(i), b)) return false;
    return true;
}

void Walk(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* w0,
          const btCollisionObjectWrapper* w1, const btDispatcherInfo& info, btManifoldResult& result,
          btPersistentManifold* scratch, btScalar kept);

// btCompoundCollisionAlgorithm::processCollision of `compound` against `other` without a tree: its
// leaf callback's ProcessChildShape for each child in order, in the branch of a closest-point query.
void Children(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* compound,
              const btCollisionObjectWrapper* other, const btDispatcherInfo& info, btManifoldResult& result,
              btPersistentManifold* scratch, btScalar kept) {
    const auto* shape = static_cast<const btCompoundShape*>(compound->getCollisionShape());
    const btScalar reach = result.m_closestPointDistanceThreshold;
    const btVector3 widen(reach, reach, reach);
    for (int i = 0; i < shape->getNumChildShapes(); ++i) {
        const btCollisionShape* child = shape->getChildShape(i);
        const btTransform& childTrans = shape->getChildTransform(i);
        btTransform childWorld = compound->getWorldTransform() * childTrans;
        btVector3 min0, max0, min1, max1;
        child->getAabb(childWorld, min0, max0);
        min0 -= widen;
        max0 += widen;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), min1, max1);
        if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) continue;
        btTransform preTransform = childTrans;
        if (compound->m_preTransform) preTransform = preTransform * *compound->m_preTransform;
        btCollisionObjectWrapper childWrap(compound, child, compound->getCollisionObject(), childWorld,
                                           preTransform, -1, i);
        // The result's side of the compound takes the child, and the child's index.
        const btCollisionObjectWrapper* restore;
        bool first = result.getBody0Internal() == compound->getCollisionObject();
        if (first) {
            restore = result.getBody0Wrap();
            result.setBody0Wrap(&childWrap);
            result.setShapeIdentifiersA(-1, i);
        } else {
            restore = result.getBody1Wrap();
            result.setBody1Wrap(&childWrap);
            result.setShapeIdentifiersB(-1, i);
        }
        // The child comes first, whichever side of the pair its compound is on.
        Walk(dispatcher, &childWrap, other, info, result, scratch, kept);
        if (first)
            result.setBody0Wrap(restore);
        else
            result.setBody1Wrap(restore);
    }
}

// What the algorithm Bullet's dispatcher makes for (w0, w1) does with a closest-point query: a
// compound (the first, when both are) walks its children; two leaves get their own algorithm, made
// and freed around the one question as Bullet's compound algorithm does.
void Walk(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* w0,
          const btCollisionObjectWrapper* w1, const btDispatcherInfo& info, btManifoldResult& result,
          btPersistentManifold* scratch, btScalar kept) {
    if (w0->getCollisionShape()->isCompound()) {
        Children(dispatcher, w0, w1, info, result, scratch, kept);
    } else if (w1->getCollisionShape()->isCompound()) {
        Children(dispatcher, w1, w0, info, result, scratch, kept);
    } else {
        if (kept < BT_LARGE_FLOAT && CapsuleBoxBeyond(w0, w1, kept)) return;
        btPersistentManifold* shared = nullptr;
        if (scratch && scratch->getNumContacts() == 0) {
            scratch->setBodies(w0->getCollisionObject(), w1->getCollisionObject());
            shared = scratch;
        }
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(w0, w1, shared, BT_CLOSEST_POINT_ALGORITHMS);
        algorithm->processCollision(w0, w1, info, &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }
}

}  // namespace

void ManifoldThresholds(const btCollisionDispatcher& dispatcher, const btCollisionObject* a,
                        const btCollisionObject* b, btScalar& breaking, btScalar& processing) {
    breaking =
        (dispatcher.getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? btMin(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    processing = btMin(a->getContactProcessingThreshold(), b->getContactProcessingThreshold());
}

bool CanWalkCompounds(const btCollisionShape* a, const btCollisionShape* b) {
    return (a->isCompound() || b->isCompound()) && !gCompoundChildShapePairCallback && Walkable(a, b);
}

void CompoundClosestPoints(btCollisionDispatcher& dispatcher, const btCollisionObjectWrapper* w0,
                           const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                           btManifoldResult& result, btPersistentManifold* scratch, btScalar kept) {
    Walk(dispatcher, w0, w1, info, result, scratch, kept);
}

}  // namespace scramble
