#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletDynamics/btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleBoxAlgorithm.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CompoundClosest.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereProbe.h"
#include "platform/physics/StepWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {

// What a Bullet object stands for, in its user index; the user pointer holds the thing itself.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups. Static scenery never pairs with kinematic bodies or static triggers, so the
// 300 boxes of a course cost nothing while nothing moves near them.
namespace group {
enum : int { Static = 1 << 6, Kinematic = 1 << 7, Dynamic = 1 << 8, Character = 1 << 9, Trigger = 1 << 10 };
constexpr int kAll = Static | Kinematic | Dynamic | Character | Trigger;
int MaskOf(int g) {
    switch (g) {
        case Static:
            return Dynamic | Character;
        case Kinematic:
            return Dynamic | Character | Trigger;
        case Trigger:
            return Kinematic | Dynamic | Character;
        default:
            return kAll;  // dynamic and character bodies meet everything
    }
}
}  // namespace group

// Keeps the pose a kinematic or driven body should have after the coming step; Bullet derives the
// body's velocity from the change, so moving platforms push what they hit.
struct TargetMotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

Rigidbody* OwnerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject)
        return static_cast<Collider*>(o->getUserPointer())->AttachedRigidbody();
    return nullptr;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // A body never meets its own triggers.
        Rigidbody* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Rigidbody* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !a || a != b;
    }
};

// A contact point found for a contestant's pair during the step, in Bullet's manifold terms:
// the normal lies on b and points towards a.
struct CapturedPoint {
    const btCollisionObject* a;
    const btCollisionObject* b;
    int indexA, indexB;
    btVector3 onA, onB, normalOnB;
    float distance;
};

// Bullet's penetration depth (EPA) for solid pairs. A trigger only reports whether something is in
// it, and whatever is in it is most often deep inside (a contestant in a zone), where EPA was the
// dearest part of the step: for a trigger pair the overlap GJK found is enough, and a point
// kTriggerDepth deep between the centres stands in for the deepest points. The pair is in while
// the shapes overlap either way; only how long Bullet's manifold keeps that point once they part
// can differ from EPA's point (a step at a trigger's edge).
struct DepthSolver : btConvexPenetrationDepthSolver {
    btGjkEpaPenetrationDepthSolver epa;
    bool trigger = false;
    bool calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a, const btConvexShape* b,
                      const btTransform& ta, const btTransform& tb, btVector3& v, btVector3& pa,
                      btVector3& pb, btIDebugDraw* draw) override {
        if (!trigger) return epa.calcPenDepth(simplex, a, b, ta, tb, v, pa, pb, draw);
        btVector3 apart = tb.getOrigin() - ta.getOrigin();
        if (apart.length2() < 1e-8f) apart = btVector3(0, 1, 0);
        v = apart.normalized();
        pa = ta.getOrigin();
        pb = pa - v * kTriggerDepth;
        return true;
    }
    static constexpr float kTriggerDepth = 0.01f;
};

// A contestant pair's answer in one step: the poses it was asked for and the points it gave.
struct PairMemo {
    const btCollisionObject* o0;
    const btCollisionObject* o1;
    const btCollisionAlgorithm* algorithm;
    const btCollisionShape* shape0;
    const btCollisionShape* shape1;
    btScalar pose[24];
    uint32_t first, count;
    // The thresholds of the manifolds Bullet would make for the pair's leaves (0 until known);
    // they depend on the two shapes only, which stay while the pair lasts.
    btScalar breaking, processing;
};

struct ContactDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    std::vector<CapturedPoint> captured;
    DepthSolver* depth = nullptr;

    // The last step's answers of the contestants' pairs, found by their two objects. A pair whose
    // objects stand where they stood then, with the same shapes and the same algorithm (the pair
    // has lasted), gets the same points again: Bullet's answer depends on nothing else.
    std::vector<CapturedPoint> lastCaptured;
    std::vector<PairMemo> memos, lastMemos;
    std::vector<int32_t> table;  // open addressing over lastMemos; -1 is empty
    // Handed to the leaves of compound walks in place of the manifolds they would make: captured
    // results never add points to a manifold, so it stays empty as theirs would.
    btPersistentManifold scratch;

    static size_t Hash(const btCollisionObject* o0, const btCollisionObject* o1) {
        auto h = uint64_t(reinterpret_cast<uintptr_t>(o0)) * 0x9E3779B97F4A7C15ull ^
                 uint64_t(reinterpret_cast<uintptr_t>(o1)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29));
    }
    /// Called before each step: this step's answers become the last ones.
    void BeginStep() {
        lastCaptured.swap(captured);
        captured.clear();
        lastMemos.swap(memos);
        memos.clear();
        size_t size = 16;
        while (size < lastMemos.size() * 2) size *= 2;
        table.assign(size, -1);
        for (size_t i = 0; i < lastMemos.size(); ++i) {
            size_t at = Hash(lastMemos[i].o0, lastMemos[i].o1) & (size - 1);
            while (table[at] >= 0) at = (at + 1) & (size - 1);
            table[at] = int32_t(i);
        }
    }
    const PairMemo* Last(const btCollisionObject* o0, const btCollisionObject* o1) const {
        size_t mask = table.size() - 1;
        for (size_t at = Hash(o0, o1) & mask; table[at] >= 0; at = (at + 1) & mask) {
            const PairMemo& m = lastMemos[size_t(table[at])];
            if (m.o0 == o0 && m.o1 == o1) return &m;
        }
        return nullptr;
    }
};

// Collects the points of a contestant's pair instead of keeping them in a persistent manifold.
// A mover keeps its capsule a skin off everything it touches, and a compound body (every
// Rigidbody is one) keeps a child's manifold only while the child's bounding box overlaps the
// other shape's: a contestant resting on a floor or against a wall would never make a contact.
// Asked for points up to the contact offset apart, Bullet reports them before it drops the child.
struct CaptureResult : btManifoldResult {
    std::vector<CapturedPoint>* out;
    CaptureResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                  std::vector<CapturedPoint>* o)
        : btManifoldResult(w0, w1), out(o) {
        // As far as a lasting contact reaches; FindPairs keeps the points beyond the contact
        // offset only for pairs that were touching in the step before.
        m_closestPointDistanceThreshold = PhysicsWorld::kContactKeep;
    }
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        if (depth > PhysicsWorld::kContactKeep) return;
        // The algorithm's own order (its manifold's) gives the normal's sense.
        bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* a = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* b = swapped ? m_body0Wrap : m_body1Wrap;
        out->push_back({a->getCollisionObject(), b->getCollisionObject(), swapped ? m_index1 : m_index0,
                        swapped ? m_index0 : m_index1, pointOnB + normalOnB * depth, pointOnB, normalOnB,
                        float(depth)});
    }
};

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject &&
           (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// A contestant's capsules (a capsule, or a compound of them, the mover's sensor) against a box,
// answered in closed form instead of by GJK: for each capsule, the closest points of its segment
// and the box's core, as GJK converges to them, in the compound's child order and kept as
// CaptureResult keeps them. False, with nothing added, for other shapes and where a segment
// meets the core (Bullet's penetration solver answers that).
bool CaptureCapsulesAgainstBox(const btCollisionObject* o0, const btCollisionObject* o1,
                               std::vector<CapturedPoint>& out) {
    const btCollisionObject* boxObject = o1;
    const btCollisionObject* capsules = o0;
    if (boxObject->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) std::swap(boxObject, capsules);
    if (boxObject->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& box = *static_cast<const btBoxShape*>(boxObject->getCollisionShape());
    const btCollisionShape* shape = capsules->getCollisionShape();
    const btCompoundShape* compound = nullptr;
    int children = 1;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        compound = static_cast<const btCompoundShape*>(shape);
        children = compound->getNumChildShapes();
    } else if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) {
        return false;
    }
    size_t first = out.size();
    for (int i = 0; i < children; ++i) {
        const btCollisionShape* child = compound ? compound->getChildShape(i) : shape;
        if (child->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) {
            out.resize(first);
            return false;
        }
        btTransform pose = compound ? capsules->getWorldTransform() * compound->getChildTransform(i)
                                    : capsules->getWorldTransform();
        btVector3 normal, onBox;
        btScalar distance;
        if (!CapsuleBoxClosest(*static_cast<const btCapsuleShape*>(child), pose, box,
                               boxObject->getWorldTransform(), normal, onBox, distance)) {
            out.resize(first);
            return false;
        }
        if (distance > PhysicsWorld::kContactKeep) continue;
        // Bullet's order: the capsule's child first, the normal on the box towards it.
        out.push_back({capsules, boxObject, compound ? i : -1, -1, onBox + normal * distance, onBox, normal,
                       float(distance)});
    }
    return true;
}

// Bullet's own near callback, except for pairs of a contestant and a solid collider (see
// CaptureResult). A contestant has no contact response, so nothing in the solver misses the
// manifold.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool character = ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) &
                      group::Character) != 0;
    if (!character || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || IsTriggerObject(o0) ||
        IsTriggerObject(o1)) {
        DepthSolver* depth = static_cast<ContactDispatcher&>(dispatcher).depth;
        depth->trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        depth->trigger = false;
        return;
    }
    if (!dispatcher.needsCollision(o0, o1)) return;
    auto& contacts = static_cast<ContactDispatcher&>(dispatcher);
    PairMemo memo{o0, o1, pair.m_algorithm, o0->getCollisionShape(), o1->getCollisionShape(), {}, 0, 0, 0, 0};
    CopyPose(o0->getWorldTransform(), memo.pose);
    CopyPose(o1->getWorldTransform(), memo.pose + 12);
    memo.first = uint32_t(contacts.captured.size());
    const PairMemo* last = pair.m_algorithm ? contacts.Last(o0, o1) : nullptr;
    if (!last || last->algorithm != memo.algorithm || last->shape0 != memo.shape0 ||
        last->shape1 != memo.shape1)
        last = nullptr;  // the pair is new
    if (last) {
        memo.breaking = last->breaking;
        memo.processing = last->processing;
        if (std::memcmp(last->pose, memo.pose, sizeof memo.pose) == 0) {
            contacts.captured.insert(contacts.captured.end(), contacts.lastCaptured.begin() + last->first,
                                     contacts.lastCaptured.begin() + last->first + last->count);
            memo.count = last->count;
            contacts.memos.push_back(memo);
            return;
        }
    }
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    memo.algorithm = pair.m_algorithm;
    if (!CaptureCapsulesAgainstBox(o0, o1, contacts.captured)) {
        CaptureResult result(&w0, &w1, &contacts.captured);
        // Asked for points within a reach, the pair's compound algorithm only makes and frees an
        // algorithm for each child pair in turn: the walk asks the same ones without it.
        if (CanWalkCompounds(o0->getCollisionShape(), o1->getCollisionShape())) {
            if (memo.breaking == 0) ManifoldThresholds(dispatcher, o0, o1, memo.breaking, memo.processing);
            contacts.scratch.setContactBreakingThreshold(memo.breaking);
            contacts.scratch.setContactProcessingThreshold(memo.processing);
            CompoundClosestPoints(dispatcher, &w0, &w1, info, result, &contacts.scratch,
                                  PhysicsWorld::kContactKeep);
        } else
            pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    }
    memo.count = uint32_t(contacts.captured.size()) - memo.first;
    contacts.memos.push_back(memo);
}

bool SamePose(const Vec3& p, const Quat& q, const Vec3& p2, const Quat& q2) {
    return p == p2 && q == q2;
}

Vec3 ShapeCentre(const Collider& c) {
    return c.GetTransform().TransformPoint(c.center);
}

// Bullet fills pools of 4096 contact manifolds and 4096 pair algorithms up front (4.4 MB, all of it
// touched at once); the courses' games keep a few dozen manifolds and about 300 pairs at the most,
// and past a pool Bullet takes from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{PoolSizes()};
    ContactDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    DepthSolver depth;
    std::unique_ptr<CapsuleBoxAlgorithm::CreateFunc> capsuleBox;
};

PhysicsWorld::PhysicsWorld() : bt(std::make_unique<Bullet>()) {
    bt->world.getPairCache()->setOverlapFilterCallback(&bt->filter);
    bt->dispatcher.setNearCallback(NearCallback);
    bt->dispatcher.depth = &bt->depth;
    static_cast<btConvexConvexAlgorithm::CreateFunc*>(
        bt->config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE))
        ->m_pdSolver = &bt->depth;
    // Bullet's convex algorithm for capsule-box pairs, minus the GJK runs whose answer is known.
    bt->capsuleBox =
        std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(*static_cast<btConvexConvexAlgorithm::CreateFunc*>(
            bt->config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)));
    bt->dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               bt->capsuleBox.get());
    bt->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                               bt->capsuleBox.get());
    // Static objects are kept asleep so that the step does not refresh their bounding boxes; the
    // ones that move get theirs refreshed by SyncIn.
    bt->world.setForceUpdateAllAabbs(false);
    bt->world.setGravity(ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first; anything still here lets go of its Bullet objects now.
    for (HingeJoint* j : std::vector<HingeJoint*>(joints)) RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(colliders)) RemoveCollider(*c, false);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) RemoveBody(*b);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

btCollisionWorld& PhysicsWorld::BulletWorld() {
    return bt->world;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->parts.size() == 1) return rb->parts[0];
    return childIndex >= 0 && size_t(childIndex) < rb->parts.size() ? rb->parts[size_t(childIndex)] : nullptr;
}

bool PhysicsWorld::IsSolid(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return true;
    return o->getUserIndex() == kColliderObject &&
           !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// ---- membership ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world) return;
    c.world = this;
    c.shapeDirty = true;
    c.placeStamp = 0;  // its owner is looked up again: leaving the world let go of it
    colliders.push_back(&c);
    dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool tellOthers) {
    if (c.world != this) return;
    // Out of every list first: exit handlers may run queries that must no longer see it.
    colliders.erase(std::find(colliders.begin(), colliders.end(), &c));
    DropStandalone(c);
    if (c.body) {
        Rigidbody& b = *c.body;
        if (std::find(b.parts.begin(), b.parts.end(), &c) != b.parts.end()) DropBody(b);
    }
    c.body = nullptr;
    c.world = nullptr;
    dirty = true;
    if (tellOthers) {
        EndPairsOf(c);
    } else {
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const Pair& p) { return p.idA == c.id || p.idB == c.id; }),
                    pairs.end());
    }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.world) return;
    b.world = this;
    bodies.push_back(&b);
    ++bodyChanges;
    dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.world != this) return;
    bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
    DropBody(b);
    for (Collider* c : colliders)
        if (c->body == &b) {
            DropStandalone(*c);  // a trigger of the body was filtered against it; rebuilt on its own
            c->body = nullptr;
        }
    b.parts.clear();
    b.world = nullptr;
    ++bodyChanges;
    dirty = true;
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (j.world) return;
    j.world = this;
    joints.push_back(&j);
    dirty = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    if (j.world != this) return;
    joints.erase(std::find(joints.begin(), joints.end(), &j));
    DropJoint(j);
    j.world = nullptr;
}

// ---- building Bullet objects ----

Rigidbody* PhysicsWorld::BodyFor(const Collider& c) const {
    if (!c.CanMove()) return nullptr;
    Rigidbody* rb = c.Object().GetComponentInParent<Rigidbody>();
    return rb && rb->world == this ? rb : nullptr;
}

void PhysicsWorld::Sync() {
    if (dirty) Rebuild();
}

void PhysicsWorld::Rebuild() {
    dirty = false;
    ++builds;
    // A collider whose transforms have not changed since the last rebuild, while no body joined or
    // left, still has the scale and the owning body found then: only the others are looked up (the
    // lookup walks the collider's parents and their components, and a course has thousands of
    // colliders while a round with its field rebuilds often).
    owners.clear();
    for (Collider* c : colliders) {
        Transform& t = c->GetTransform();
        bool placed = c->shape && c->placeBodies == bodyChanges && !t.ChangedSince(c->placeStamp);
        Vec3 scale = placed ? c->shapeScale : t.LossyScale();
        if (c->shapeDirty || !c->shape || scale != c->shapeScale) {
            // The old shape may sit in a body's compound or in a standalone object: both go.
            DropStandalone(*c);
            if (c->body) DropBody(*c->body);
            c->shape = c->BuildShape(scale);
            c->shapeScale = scale;
            c->shapeDirty = false;
        }
        owners.push_back(placed ? c->body : BodyFor(*c));
        c->placeStamp = c->Object().GetScene().TransformStamp();
        c->placeBodies = bodyChanges;
    }
    // Each body's parts in collider order, gathered in one pass over the colliders.
    bodyIndex.clear();
    for (size_t i = 0; i < bodies.size(); ++i) bodyIndex.emplace_back(bodies[i], i);
    std::sort(bodyIndex.begin(), bodyIndex.end());
    if (gathered.size() < bodies.size()) gathered.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) gathered[i].clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i]->isTrigger || !owners[i]) continue;
        auto it = std::lower_bound(bodyIndex.begin(), bodyIndex.end(), std::pair(owners[i], size_t(0)));
        if (it != bodyIndex.end() && it->first == owners[i]) gathered[it->second].push_back(colliders[i]);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* b = bodies[i];
        if (!b->body || gathered[i] != b->parts || b->builtDriven != (b->driver != nullptr)) {
            DropBody(*b);
            b->parts = gathered[i];
        }
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        Rigidbody* owner = owners[i];
        if (owner != c->body || c->shapeTrigger != c->isTrigger) DropStandalone(*c);
        c->body = owner;
        c->childIndex = 0;
    }
    for (Rigidbody* b : bodies) {
        for (size_t i = 0; i < b->parts.size(); ++i) b->parts[i]->childIndex = int(i);
        if (!b->body) BuildBody(*b);
    }
    for (Collider* c : colliders) {
        bool standalone = !c->body || c->isTrigger;
        if (standalone && !c->object) BuildStandalone(*c);
    }
    for (HingeJoint* j : joints)
        if (!j->constraint) BuildJoint(*j);
}

void PhysicsWorld::BuildStandalone(Collider& c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    o->setUserPointer(&c);
    o->setUserIndex(kColliderObject);
    c.lastPosition = ShapeCentre(c);
    c.lastRotation = c.GetTransform().Rotation();
    c.poseStamp = c.Object().GetScene().TransformStamp();
    o->setWorldTransform(ToBt(c.lastRotation, c.lastPosition));
    int g;
    if (c.isTrigger) {
        o->setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        o->setActivationState(DISABLE_DEACTIVATION);
        g = group::Trigger;
    } else {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        g = group::Static;
    }
    bt->world.addCollisionObject(o.get(), g, group::MaskOf(g));
    if (!c.isTrigger) o->setActivationState(ISLAND_SLEEPING);
    c.shapeTrigger = c.isTrigger;
    c.object = std::move(o);
}

void PhysicsWorld::DropStandalone(Collider& c) {
    if (!c.object) return;
    bt->world.removeCollisionObject(c.object.get());
    c.object.reset();
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
    Transform& t = b.GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    btCollisionShape* shape = nullptr;
    b.compound.reset();
    b.builtDriven = b.driver != nullptr;
    if (!b.builtDriven && b.parts.size() == 1 && &b.parts[0]->Object() == &b.Object() &&
        b.parts[0]->center == Vec3::Zero()) {
        shape = b.parts[0]->shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, int(b.parts.size()));
        // A contestant's lasting contacts reach kContactKeep; Bullet pads bounding boxes by the
        // contact offset only, so the compound's margin (which only widens its box) makes up the
        // rest and the broadphase keeps the pair while the gap is within reach.
        if (b.builtDriven) b.compound->setMargin(kContactKeep - kContactOffset);
        Quat inv = rotation.Inverse();
        for (Collider* c : b.parts) {
            Vec3 local = inv * (ShapeCentre(*c) - position);
            Quat localRot = (inv * c->GetTransform().Rotation()).Normalized();
            b.compound->addChildShape(ToBt(localRot, local), c->shape.get());
        }
        shape = b.compound.get();
    }
    auto motion = std::make_unique<TargetMotionState>();
    motion->target = ToBt(rotation, position);
    btRigidBody::btRigidBodyConstructionInfo info(1, motion.get(), shape);
    b.motion = std::move(motion);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    b.writtenPosition = position;
    b.writtenRotation = rotation;
    b.appliedMode = -1;
    ConfigureBody(b);
    if (b.IsDynamic()) {
        b.body->setLinearVelocity(ToBt(b.pendingVelocity));
        b.body->setAngularVelocity(ToBt(b.pendingAngular * kDegToRad));
    }
}

void PhysicsWorld::DropBody(Rigidbody& b) {
    if (!b.body) return;
    for (HingeJoint* j : joints)
        if (j->builtA == b.body.get() || j->builtB == b.body.get()) DropJoint(*j);
    if (b.IsDynamic() && b.appliedMode == 0) {
        b.pendingVelocity = ToVec3(b.body->getLinearVelocity());
        b.pendingAngular = ToVec3(b.body->getAngularVelocity()) * kRadToDeg;
    }
    if (b.appliedMode >= 0) bt->world.removeRigidBody(b.body.get());
    b.body.reset();
    b.motion.reset();
    b.compound.reset();
    b.appliedMode = -1;
    dirty = true;
}

void PhysicsWorld::ConfigureBody(Rigidbody& b) {
    btRigidBody& rb = *b.body;
    int mode = b.driver ? 2 : b.isKinematic ? 1 : 0;
    bool regroup = mode != b.appliedMode;
    if (regroup && b.appliedMode >= 0) bt->world.removeRigidBody(&rb);
    if (regroup || b.mass != b.appliedMass) {
        if (mode == 0) {
            float m = b.mass > 0 ? b.mass : 1;
            btVector3 inertia(0, 0, 0);
            if (b.parts.empty())
                inertia = btVector3(m, m, m) * 0.4f;
            else
                rb.getCollisionShape()->calculateLocalInertia(m, inertia);
            rb.setMassProps(m, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_NO_CONTACT_RESPONSE));
            rb.updateInertiaTensor();
            rb.forceActivationState(ACTIVE_TAG);
        } else {
            rb.setMassProps(0, btVector3(0, 0, 0));
            int flags = (rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT;
            // A driven body is the mover's sensor: it reports contacts and triggers but never
            // pushes or blocks in the solver, so a see-saw under a contestant still tilts.
            if (mode == 2)
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            else
                flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
            rb.setCollisionFlags(flags);
            rb.forceActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.appliedMass = b.mass;
    }
    if (regroup) {
        int g = mode == 0 ? group::Dynamic : mode == 1 ? group::Kinematic : group::Character;
        // addRigidBody gives dynamic bodies the world's gravity; useGravity is applied after it.
        bt->world.addRigidBody(&rb, g, group::MaskOf(g));
        b.appliedMode = mode;
        b.appliedGravity = !b.useGravity;  // force the gravity block below
    }
    if (b.useGravity != b.appliedGravity) {
        int flags = rb.getFlags();
        rb.setFlags(b.useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(b.useGravity && mode == 0 ? ToBt(gravity) : btVector3(0, 0, 0));
        b.appliedGravity = b.useGravity;
    }
    if (b.drag != b.appliedDrag || b.angularDrag != b.appliedAngularDrag) {
        // Bullet damps by (1 - d)^dt; d = 1 - e^-drag makes the speed fall by e^-drag per second.
        auto damping = [](float drag) { return drag <= 0 ? 0.0f : std::min(1.0f, 1.0f - std::exp(-drag)); };
        rb.setDamping(damping(b.drag), damping(b.angularDrag));
        b.appliedDrag = b.drag;
        b.appliedAngularDrag = b.angularDrag;
    }
    if (b.freezeRotation != b.appliedFreeze || regroup) {
        rb.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        b.appliedFreeze = b.freezeRotation;
    }
    if (b.collisionDetection != b.appliedDetection || regroup) {
        if (b.collisionDetection == CollisionDetectionMode::Continuous) {
            btVector3 lo, hi;
            rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = hi - lo;
            float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
            rb.setCcdMotionThreshold(smallest * 0.5f);
            rb.setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            rb.setCcdMotionThreshold(0);
        }
        b.appliedDetection = b.collisionDetection;
    }
}

void PhysicsWorld::BuildJoint(HingeJoint& j) {
    auto* own = j.Object().GetComponent<Rigidbody>();
    if (!own || !own->body) return;
    Rigidbody* other = j.connectedBody.Get();
    if (other && !other->body) return;
    Transform& t = j.GetTransform();
    btVector3 pivotA = ToBt(Scale(t.LossyScale(), j.anchor));
    Vec3 axisLocal = j.axis.Normalized();
    if (axisLocal == Vec3::Zero()) axisLocal = Vec3::Right();
    btVector3 axisA = ToBt(axisLocal);
    if (other) {
        Vec3 worldPivot = t.TransformPoint(j.anchor);
        Vec3 worldAxis = t.Rotation() * axisLocal;
        Transform& ot = other->GetTransform();
        Quat otInv = ot.Rotation().Inverse();
        btVector3 pivotB = ToBt(otInv * (worldPivot - ot.Position()));
        btVector3 axisB = ToBt(otInv * worldAxis);
        j.constraint =
            std::make_unique<btHingeConstraint>(*own->body, *other->body, pivotA, pivotB, axisA, axisB);
    } else {
        j.constraint = std::make_unique<btHingeConstraint>(*own->body, pivotA, axisA);
    }
    j.builtA = own->body.get();
    j.builtB = other ? other->body.get() : nullptr;
    bt->world.addConstraint(j.constraint.get(), true);
}

void PhysicsWorld::DropJoint(HingeJoint& j) {
    if (!j.constraint) return;
    bt->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.builtA = j.builtB = nullptr;
    dirty = true;
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
    if (autoSimulation) Simulate(dt);
}

void PhysicsWorld::Simulate(float dt) {
    assert(!stepping &&
           "PhysicsWorld::Simulate: called from inside a physics event; step from a frame hook instead");
    if (stepping || dt <= 0) return;
    stepping = true;
    SyncIn(dt);
    bt->dispatcher.BeginStep();
    bt->world.stepSimulation(dt, 0);
    SyncOut();
    FindPairs();
    DispatchEvents();
    stepping = false;
}

void PhysicsWorld::SyncDriven(Rigidbody& b) {
    if (!b.body || b.appliedMode != 2) return;
    btRigidBody& rb = *b.body;
    Transform& t = b.GetTransform();
    btTransform pose = ToBt(t.Rotation(), t.Position());
    // A jump of more than a unit is a placement, as in SyncIn: no velocity from it.
    if ((rb.getInterpolationWorldTransform().getOrigin() - pose.getOrigin()).length2() > 1.0f)
        rb.setInterpolationWorldTransform(pose);
    rb.setWorldTransform(pose);
    bt->world.UpdateAabb(&rb);
}

void PhysicsWorld::SyncIn(float dt) {
    Sync();
    if (gravity != appliedGravity) {
        bt->world.setGravity(ToBt(gravity));
        appliedGravity = gravity;
    }
    // Drivers first: they move their transforms, which the body poses below then pick up.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->driver && bodies[i]->body) bodies[i]->driver->DriveStep(*bodies[i], dt);
    Sync();
    for (Rigidbody* b : bodies) {
        if (!b->body) continue;
        int mode = b->driver ? 2 : b->isKinematic ? 1 : 0;
        if (mode != b->appliedMode || b->mass != b->appliedMass || b->useGravity != b->appliedGravity ||
            b->drag != b->appliedDrag || b->angularDrag != b->appliedAngularDrag ||
            b->freezeRotation != b->appliedFreeze || b->collisionDetection != b->appliedDetection)
            ConfigureBody(*b);
        btRigidBody& rb = *b->body;
        Transform& t = b->GetTransform();
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        if (mode == 0) {
            if (!SamePose(p, q, b->writtenPosition, b->writtenRotation)) {
                // Moved from outside: a teleport that keeps the velocity.
                btTransform pose = ToBt(q, p);
                rb.setWorldTransform(pose);
                rb.setInterpolationWorldTransform(pose);
                rb.activate(true);
                bt->world.UpdateAabb(&rb);
                b->writtenPosition = p;
                b->writtenRotation = q;
            }
            continue;
        }
        if (b->hasMoveTarget) {
            p = b->targetPosition;
            q = b->targetRotation;
        }
        btTransform pose = ToBt(q, p);
        auto* motion = static_cast<TargetMotionState*>(b->motion.get());
        // A jump of more than a unit in one step is a placement, not a motion: no velocity from it.
        if ((ToVec3(rb.getWorldTransform().getOrigin()) - p).SqrLength() > 1.0f) {
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
        }
        motion->target = pose;
    }
    for (Collider* c : colliders) {
        if (!c->object) continue;
        // Most colliders are scenery that never moves: their pose is derived again only after a
        // change up their hierarchy.
        Transform& t = c->GetTransform();
        if (!t.ChangedSince(c->poseStamp)) continue;
        c->poseStamp = c->Object().GetScene().TransformStamp();
        Vec3 p = ShapeCentre(*c);
        Quat q = t.Rotation();
        if (SamePose(p, q, c->lastPosition, c->lastRotation)) continue;
        c->lastPosition = p;
        c->lastRotation = q;
        c->object->setWorldTransform(ToBt(q, p));
        bt->world.UpdateAabb(c->object.get());
    }
}

void PhysicsWorld::SyncOut() {
    for (Rigidbody* b : bodies) {
        if (!b->body) continue;
        Transform& t = b->GetTransform();
        if (b->appliedMode == 0) {
            const btTransform& pose = b->body->getWorldTransform();
            t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
            b->writtenPosition = t.Position();
            b->writtenRotation = t.Rotation();
        } else if (b->hasMoveTarget) {
            t.SetPositionAndRotation(b->targetPosition, b->targetRotation);
            b->hasMoveTarget = false;
        }
    }
}

// ---- events ----

void PhysicsWorld::FindPairs() {
    found.clear();
    contactsA.clear();
    contactsB.clear();
    // One point between Bullet objects o0 and o1; normalOnB lies on o1 and points towards o0.
    auto add = [&](const btCollisionObject* o0, const btCollisionObject* o1, int index0, int index1,
                   const btVector3& onA0, const btVector3& onB1, const btVector3& normalOnB, float distance) {
        if (distance > kContactKeep) return;
        if (distance < -kPenetrationSlop) {
            // Something moved into a contestant (a platform, a tilting see-saw): its mover
            // pushes it out before its next move.
            if (o0->getUserIndex() == kBodyObject && IsSolid(o1))
                static_cast<Rigidbody*>(o0->getUserPointer())->isPenetrated = true;
            if (o1->getUserIndex() == kBodyObject && IsSolid(o0))
                static_cast<Rigidbody*>(o1->getUserPointer())->isPenetrated = true;
        }
        Collider* c0 = ColliderOf(o0, index0);
        Collider* c1 = ColliderOf(o1, index1);
        if (!c0 || !c1 || c0 == c1 || !c0->world || !c1->world) return;
        bool swap = c1->id < c0->id;
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        if (distance > kContactOffset && !WasTouching(a->id, b->id)) return;
        Vec3 onB = ToVec3(onB1), onA = ToVec3(onA0);
        Vec3 nB = ToVec3(normalOnB);
        // Side a hears of b: the point on b's surface and a normal pointing towards a.
        ContactPoint forA{swap ? onA : onB, swap ? -nB : nB, distance};
        ContactPoint forB{swap ? onB : onA, swap ? nB : -nB, distance};
        if (found.empty() || found.back().a != a || found.back().b != b ||
            found.back().firstContact + found.back().contactCount != contactsA.size())
            found.push_back({a->id, b->id, a, b, uint32_t(contactsA.size()), 0});
        contactsA.push_back(forA);
        contactsB.push_back(forB);
        ++found.back().contactCount;
    };
    btDispatcher& d = bt->dispatcher;
    int manifolds = d.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* mf = d.getManifoldByIndexInternal(m);
        int n = mf->getNumContacts();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = mf->getContactPoint(i);
            add(mf->getBody0(), mf->getBody1(), pt.m_index0, pt.m_index1, pt.m_positionWorldOnA,
                pt.m_positionWorldOnB, pt.m_normalWorldOnB, pt.getDistance());
        }
    }
    for (const CapturedPoint& p : bt->dispatcher.captured)
        add(p.a, p.b, p.indexA, p.indexB, p.onA, p.onB, p.normalOnB, p.distance);
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
}

bool PhysicsWorld::WasTouching(uint32_t idA, uint32_t idB) const {
    // The last step's pairs, in id order; triggers never reach past the contact offset.
    auto it =
        std::lower_bound(pairs.begin(), pairs.end(), std::pair(idA, idB), [](const Pair& p, const auto& key) {
            return p.idA != key.first ? p.idA < key.first : p.idB < key.second;
        });
    return it != pairs.end() && it->idA == idA && it->idB == idB && !it->trigger;
}

void PhysicsWorld::DispatchEvents() {
    // Merge pieces of the same pair (one per manifold) into contiguous contact runs, in id order.
    mergedA.clear();
    mergedB.clear();
    nextPairs.clear();
    pending.clear();
    runs.clear();
    for (size_t i = 0; i < found.size();) {
        size_t j = i;
        uint32_t first = uint32_t(mergedA.size());
        while (j < found.size() && found[j].idA == found[i].idA && found[j].idB == found[i].idB) {
            for (uint32_t k = 0; k < found[j].contactCount; ++k) {
                mergedA.push_back(contactsA[found[j].firstContact + k]);
                mergedB.push_back(contactsB[found[j].firstContact + k]);
            }
            ++j;
        }
        const Found& f = found[i];
        bool trigger = f.a->isTrigger || f.b->isTrigger;
        nextPairs.push_back({f.idA, f.idB, Ref<Collider>(f.a), Ref<Collider>(f.b), trigger});
        runs.push_back({first, uint32_t(mergedA.size()) - first});
        i = j;
    }
    // Compare with the last step's pairs; both lists are in id order.
    size_t o = 0, n = 0;
    auto key = [](const Pair& p) { return (uint64_t(p.idA) << 32) | p.idB; };
    while (o < pairs.size() || n < nextPairs.size()) {
        if (n == nextPairs.size() || (o < pairs.size() && key(pairs[o]) < key(nextPairs[n]))) {
            pending.push_back({Event::Exit, pairs[o].trigger, pairs[o].a, pairs[o].b, 0, 0});
            ++o;
        } else if (o == pairs.size() || key(nextPairs[n]) < key(pairs[o])) {
            pending.push_back({Event::Enter, nextPairs[n].trigger, nextPairs[n].a, nextPairs[n].b,
                               runs[n].first, runs[n].count});
            ++n;
        } else {
            if (!nextPairs[n].trigger)
                pending.push_back(
                    {Event::Stay, false, nextPairs[n].a, nextPairs[n].b, runs[n].first, runs[n].count});
            ++o;
            ++n;
        }
    }
    pairs.swap(nextPairs);
    for (const Pending& e : pending) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        // A collider that left during this dispatch has had its exits already.
        if (e.event != Event::Exit && (!a->world || !b->world)) continue;
        std::span<const ContactPoint> forA(mergedA.data() + e.firstContact, e.contactCount);
        std::span<const ContactPoint> forB(mergedB.data() + e.firstContact, e.contactCount);
        Dispatch(e.event, e.trigger, *a, *b, forA);
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b) continue;
        if (e.event != Event::Exit && (!a->world || !b->world)) continue;
        Dispatch(e.event, e.trigger, *b, *a, forB);
    }
}

void PhysicsWorld::CollectReceivers(Collider& c, uint32_t hook, std::vector<Ref<Component>>& out) const {
    out.clear();
    auto add = [&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (const auto& comp : o.Components())
            if ((comp->HookMask() & hook) && comp->IsEnabled()) out.emplace_back(comp.get());
    };
    add(c.Object());
    Rigidbody* rb = c.body;
    if (rb && &rb->Object() != &c.Object()) add(rb->Object());
}

void PhysicsWorld::Dispatch(Event e, bool trigger, Collider& self, Collider& other,
                            std::span<const ContactPoint> contacts) {
    if (receiverStack.size() <= size_t(dispatchDepth)) receiverStack.resize(size_t(dispatchDepth) + 1);
    std::vector<Ref<Component>>& receivers = receiverStack[size_t(dispatchDepth)];
    CollectReceivers(self, trigger ? hooks::kTrigger : hooks::kCollision, receivers);
    if (receivers.empty()) return;
    ++dispatchDepth;
    Ref<Collider> otherRef(&other);
    Collision collision{&other, other.body, contacts};
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i].Get();
        Collider* o = otherRef.Get();
        if (!c || !o || !c->IsActiveAndEnabled()) continue;
        collision.rigidbody = o->body;
        if (trigger) {
            if (e == Event::Exit)
                c->OnTriggerExit(*o);
            else
                c->OnTriggerEnter(*o);
        } else if (e == Event::Enter) {
            c->OnCollisionEnter(collision);
        } else if (e == Event::Stay) {
            c->OnCollisionStay(collision);
        } else {
            c->OnCollisionExit(collision);
        }
    }
    --dispatchDepth;
    receiverStack[size_t(dispatchDepth)].clear();
}

void PhysicsWorld::EndPairsOf(Collider& c) {
    std::vector<Pair> ended;
    auto it = std::stable_partition(pairs.begin(), pairs.end(),
                                    [&](const Pair& p) { return p.idA != c.id && p.idB != c.id; });
    ended.assign(std::make_move_iterator(it), std::make_move_iterator(pairs.end()));
    pairs.erase(it, pairs.end());
    for (const Pair& p : ended) {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) continue;
        Dispatch(Event::Exit, p.trigger, *a, *b, {});
        a = p.a.Get();
        b = p.b.Get();
        if (a && b) Dispatch(Event::Exit, p.trigger, *b, *a, {});
    }
}

// ---- queries ----

namespace {
struct OverlapCallback : SphereProbe {
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() == kColliderObject || o->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        Collider* c = probeFirst ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1)
                                 : PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
        if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    uint32_t layerMask;
    int child = -1;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
            // Triggers never stop a ray; a driven body (a contestant) does.
            if (o->getUserIndex() != kBodyObject) return false;
        }
        Collider* c = PhysicsWorld::ColliderOf(o, 0);
        if (!c) return o->getUserIndex() == kBodyObject;
        return (layerMask >> (c->Object().layer & 31)) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The camera's view: course geometry only, never triggers or the contestants' driven bodies.
struct CourseSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    int child = -1;
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsWorld::IsSolid(o)) return false;
        if (o->getUserIndex() != kBodyObject) return true;
        return !static_cast<const Rigidbody*>(o->getUserPointer())->Driver();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
}  // namespace

void SphereProbe::Test(PhysicsWorld& world, const Vec3& centre, float radius) {
    world.Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    probe = &object;
    world.BulletWorld().contactTest(&object, *this);
    probe = nullptr;
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out) {
    out.clear();
    OverlapCallback cb;
    cb.out = &out;
    cb.Test(*this, centre, radius);
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out);
    return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask) {
    Sync();
    Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || maxDistance <= 0) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, layerMask);
    bt->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = ToVec3(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = ColliderOf(cb.m_collisionObject, cb.child);
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit) {
    Sync();
    Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || maxDistance <= 0) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    CourseSweepCallback cb(from.getOrigin(), to.getOrigin());
    bt->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = ToVec3(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = ColliderOf(cb.m_hitCollisionObject, cb.child);
    return true;
}

}  // namespace scramble
