#include "platform/mover/CharacterMover.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {

constexpr int kMaxSlides = 4;

// Closest solid hit of a capsule sweep. The mover's own body is refused in needsCollision, before
// Bullet runs any narrow phase on it: refusing it later costs nine times as much.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    int child = -1;
    bool passMoving = false;  // a push's sweep: moving dynamic bodies do not stop it
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestConvexResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !PhysicsWorld::IsSolid(o)) return false;
        return !passMoving || !MovingDynamic(o);
    }
    // A dynamic body whose part nearest the sweep is under way. The contestant never blocks such a
    // body (its own body is a sensor), so a hammer falling onto its head goes on through it; a push
    // that it stopped would be cancelled by the very hammer that gave it. Dynamic bodies at rest
    // (a ball lying on the course, a see-saw that has settled) still stop a push like any wall.
    bool MovingDynamic(const btCollisionObject* o) const {
        if (o->isStaticOrKinematicObject()) return false;
        const btRigidBody* rb = btRigidBody::upcast(o);
        if (!rb) return false;
        btVector3 v = rb->getVelocityInLocalPoint(m_convexFromWorld - rb->getCenterOfMassPosition());
        return v.length2() > btScalar(kMovingSpeed * kMovingSpeed);
    }
    static constexpr float kMovingSpeed = 1;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The mover's casters as a segment and a radius: the capsule's axis, or a sphere's centre with a
// segment of no length. Bullet's capsule and sphere are exactly that segment swollen by the radius.
struct Rounded {
    btVector3 a, b;  // the segment's ends in the world
    btScalar radius = 0;
};

bool RoundedOf(const btCollisionShape* s, const btTransform& pose, Rounded& out) {
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            auto* sphere = static_cast<const btSphereShape*>(s);
            out.a = out.b = pose.getOrigin();
            out.radius = std::max(sphere->getRadius(), sphere->getMargin());
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(s);
            btVector3 axis(0, 0, 0);
            axis[capsule->getUpAxis()] = capsule->getHalfHeight();
            out.a = pose * axis;
            out.b = pose * -axis;
            out.radius = std::max(capsule->getRadius(), capsule->getMargin());
            return true;
        }
        default:
            return false;
    }
}

// Squared distance between segments p0-p1 and q0-q1 (the closest points by the usual clamped
// parameters).
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                          const btVector3& q1) {
    btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    constexpr btScalar kTiny = btScalar(1e-12);
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Farther apart than this, two shapes hold nothing that a sweep between them can reach: Bullet's
// sweep reports a hit only once its distance estimate, never below the true distance, falls to a
// thousandth of a unit. The tests below measure a bound on the true distance in floats, so they
// keep a few thousandths more.
constexpr btScalar kSweepReach = 0.002f;
constexpr btScalar kShapeReach = 0.005f;

// A leaf shape of an object that a sweep may reach, in the world: its pose and box, and what the
// tests of SweepTest compare against, worked out when they first need it (the segment of a
// capsule or sphere, the inverse pose of a box).
struct Part {
    enum class Kind : uint8_t { Unknown, Rounded, Box, Other };
    const btCollisionShape* shape;
    btTransform pose;
    btVector3 lo, hi;  // shape->getAabb(pose)
    Kind kind = Kind::Unknown;
    Rounded rounded;
    btTransform inverse;
    btVector3 half;

    Part(const btCollisionShape* s, const btTransform& p) : shape(s), pose(p) { s->getAabb(pose, lo, hi); }
    void Describe() {
        if (kind != Kind::Unknown) return;
        if (RoundedOf(shape, pose, rounded)) {
            kind = Kind::Rounded;
        } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            kind = Kind::Box;
            half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            inverse = pose.inverse();
        } else {
            kind = Kind::Other;
        }
    }
};

// Each leaf shape of `s` at `pose`, a compound's parts one by one, in their order, to `visit`
// until it returns true; whether one did.
template <typename Visit>
bool AnyPart(const btCollisionShape* s, const btTransform& pose, Visit&& visit) {
    if (s->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (AnyPart(compound->getChildShape(i), pose * compound->getChildTransform(i), visit))
                return true;
        return false;
    }
    return visit(s, pose);
}

// The caster's box at both ends of a sweep, as its getAabb at each gives them. A capsule's or a
// sphere's extent about its centre depends on its turn alone: for a sweep that does not turn it is
// worked out once, in the same steps as btCapsuleShape::getAabb and btSphereShape::getAabb.
void SweptBox(const btConvexShape* shape, const btTransform& from, const btTransform& to, btVector3& lo,
              btVector3& hi) {
    btVector3 extent;
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar m = shape->getMargin();
        extent.setValue(m, m, m);
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && from.getBasis() == to.getBasis()) {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btScalar r = capsule->getRadius();
        btVector3 halfExtents(r, r, r);
        halfExtents[capsule->getUpAxis()] = r + capsule->getHalfHeight();
        btMatrix3x3 abs = from.getBasis().absolute();
        extent = halfExtents.dot3(abs[0], abs[1], abs[2]);
    } else {
        btVector3 lo1, hi1;
        shape->getAabb(from, lo, hi);
        shape->getAabb(to, lo1, hi1);
        lo.setMin(lo1);
        hi.setMax(hi1);
        return;
    }
    lo = from.getOrigin() - extent;
    hi = from.getOrigin() + extent;
    lo.setMin(to.getOrigin() - extent);
    hi.setMax(to.getOrigin() + extent);
}

// RoundedOf the caster at both ends of a sweep that does not turn: its segment's ends about the
// centre are turned once, then placed at each end, the same sums as pose * axis at each.
bool RoundedEnds(const btConvexShape* shape, const btTransform& from, const btTransform& to, Rounded& start,
                 Rounded& end) {
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
        return RoundedOf(shape, from, start) && RoundedOf(shape, to, end);
    auto* capsule = static_cast<const btCapsuleShape*>(shape);
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btMatrix3x3& b = from.getBasis();
    btVector3 up = axis.dot3(b[0], b[1], b[2]), down = (-axis).dot3(b[0], b[1], b[2]);
    start.a = up + from.getOrigin();
    start.b = down + from.getOrigin();
    end.a = up + to.getOrigin();
    end.b = down + to.getOrigin();
    start.radius = end.radius = std::max(capsule->getRadius(), capsule->getMargin());
    return true;
}

}  // namespace

// The broadphase's leaves that one walk gathered for the whole of a move (Move, see there), in
// the order of the walk, each with the box its leaf had then (apart, for the sweeps' run through
// them); only those of solid objects other than the mover's own body, the only ones a sweep takes.
// The parts of their objects (Part) are described when a sweep first comes to one. Nothing moves
// in the world until the move ends.
struct NearbyObjects {
    // What the broadphase's trees have been through: a rebuild of the world's objects, a proxy
    // added, one removed or moved from the tree of resting leaves to the other, a leaf given a new
    // box (every setAabb in the tree of moving ones counts, whether it moves the leaf or not), a
    // step (which turns the trees round and moves leaves between them). Between two walks that see
    // the same state, every leaf has the same box at the same place in the walk's order.
    struct TreeState {
        uint64_t build = 0;  // PhysicsWorld::BuildStamp, 0 while a rebuild is pending
        const btCollisionObject* self = nullptr;
        int steps = 0, proxies = 0, leaves[2] = {0, 0};
        unsigned updates = 0;
        bool operator==(const TreeState&) const = default;
    };
    static TreeState StateOf(PhysicsWorld& world, const btCollisionObject* self) {
        // The physics world's broadphase is a btDbvtBroadphase; its counters are public.
        auto* tree = static_cast<const btDbvtBroadphase*>(world.BulletWorld().getBroadphase());
        return {world.BuildStamp(),
                self,
                tree->m_pid,
                tree->m_gid,
                {tree->m_sets[0].m_leaves, tree->m_sets[1].m_leaves},
                tree->m_updates_call};
    }
    bool Holds(const btVector3& l, const btVector3& h) const {
        return l.x() >= lo.x() && l.y() >= lo.y() && l.z() >= lo.z() && h.x() <= hi.x() && h.y() <= hi.y() &&
               h.z() <= hi.z();
    }

    struct Leaf {
        const btBroadphaseProxy* proxy;
        uint32_t first = 0, count = 0;  // its object's parts in `parts`
        bool described = false;
    };
    std::vector<btDbvtVolume> volumes;
    std::vector<Leaf> leaves;
    std::vector<Part> parts;
    btVector3 lo, hi;
    TreeState state;  // when they were gathered
    // Whether the parts described are kept for the sweeps to come: for the several of a move, not
    // for the one ground probe before it (a compound's every part would be described where the
    // probe looks only as far as the first within reach).
    bool keepParts = true;

    /// Drops the parts described, for a move to take the leaves over: objects may have moved
    /// since (the leaves could not have).
    void Forget() {
        keepParts = true;
        parts.clear();
        for (Leaf& leaf : leaves) leaf.described = false;
    }
};

namespace {

// Bullet's convexSweepTest, with an AABB query of the swept volume for the broadphase instead of
// its ray walk of the tree: a mover's sweeps are short, and the box around one meets a handful of
// tree nodes where the ray with its extents visits several times as many. The objects met go
// through the same narrow phase (objectQuerySingle) as in convexSweepTest, except those that the
// sweep plainly cannot reach, which Bullet would find only after a whole GJK run apiece:
//  - an object whose own box lies beyond reach of the swept box: the broadphase keeps boxes padded
//    by the contact threshold, so a capsule sliding a skin above a floor meets the floor's box in
//    every sweep;
//  - a capsule or sphere (another contestant) farther from the swept segment than the two radii:
//    in a crowd the boxes of neighbours overlap far more often than the capsules come close;
//  - a box (turned, such as a see-saw or a rotating bar) that the swept volume misses in the box's
//    own frame, where the box is exact and the world box around a turned one is not.
// Only sweeps that would find nothing are skipped, so every hit and its order stay as they were.
// With `gathered`, the objects left to the narrow phase are listed there, in the order the walk
// met them, instead of being swept against.
//
// With `nearby` (NearbyObjects), a sweep whose box lies within theirs takes from that list the
// leaves its own walk would meet, in the order it would meet them: the walk visits the tree depth
// first in a fixed order and a leaf's every ancestor holds its box, so a smaller box meets a
// subset of the same leaves in the same order. Their parts, once described, serve every sweep of
// the move.
void SweepTest(btCollisionWorld& world, const btConvexShape* shape, const btTransform& from,
               const btTransform& to, SweepCallback& cb, NearbyObjects* nearby,
               std::vector<const btCollisionObject*>* gathered = nullptr) {
    btVector3 lo0, hi0;
    SweptBox(shape, from, to, lo0, hi0);
    struct Visit final : btBroadphaseAabbCallback {
        const btConvexShape* shape;
        const btTransform* from;
        const btTransform* to;
        SweepCallback* cb;
        std::vector<const btCollisionObject*>* gathered;
        btVector3 lo, hi;  // the swept box, widened by kSweepReach
        // The caster as a rounded segment at the start and at the end of a sweep that does not
        // turn (every sweep of the mover); without one, only the boxes are compared.
        bool rounded = false;
        Rounded start, end;
        btVector3 midA, midB;
        btScalar halfTravel = 0;

        bool ShapeWithinReach(Part& part) const {
            part.Describe();
            if (part.kind == Part::Kind::Rounded) {
                // Every position of the swept segment lies within half the travel of its middle one.
                const Rounded& other = part.rounded;
                btScalar reach = start.radius + other.radius + kShapeReach + halfTravel;
                return SegmentDistance2(midA, midB, other.a, other.b) <= reach * reach;
            }
            if (part.kind == Part::Kind::Box) {
                // The swept segment lies in the hull of its four ends; their box in the box's frame,
                // widened by the radius, holds the whole swept caster.
                const btTransform& inv = part.inverse;
                btVector3 p[4] = {inv * start.a, inv * start.b, inv * end.a, inv * end.b};
                btVector3 plo = p[0], phi = p[0];
                for (int i = 1; i < 4; ++i) {
                    plo.setMin(p[i]);
                    phi.setMax(p[i]);
                }
                btScalar w = start.radius + kShapeReach;
                btVector3 widen(w, w, w);
                return TestAabbAgainstAabb2(plo - widen, phi + widen, -part.half, part.half);
            }
            return true;
        }
        // A compound's own box is widened by its margin (a contestant's by the contact keep), so
        // its parts are looked at one by one.
        bool WithinReach(Part& part) const {
            if (!TestAabbAgainstAabb2(lo, hi, part.lo, part.hi)) return false;
            return !rounded || ShapeWithinReach(part);
        }
        // Whether the object is one to sweep against at all, before its parts are looked at.
        bool Wanted(btCollisionObject* o) const {
            return cb->m_closestHitFraction != btScalar(0) && cb->needsCollision(o->getBroadphaseHandle());
        }
        void Take(btCollisionObject* o) {
            if (gathered) {
                gathered->push_back(o);
                return;
            }
            btCollisionWorld::objectQuerySingle(shape, *from, *to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), *cb, 0);
        }
        // The object's parts looked at as the sweep comes to them, up to the first within reach.
        void Look(btCollisionObject* o) {
            if (AnyPart(o->getCollisionShape(), o->getWorldTransform(),
                        [&](const btCollisionShape* s, const btTransform& pose) {
                            Part part(s, pose);
                            return WithinReach(part);
                        }))
                Take(o);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (Wanted(o)) Look(o);
            return true;
        }
        void Process(NearbyObjects& nearby, NearbyObjects::Leaf& leaf) {
            auto* o = static_cast<btCollisionObject*>(leaf.proxy->m_clientObject);
            if (!Wanted(o)) return;
            if (!nearby.keepParts) {
                Look(o);
                return;
            }
            if (!leaf.described) {
                leaf.first = uint32_t(nearby.parts.size());
                AnyPart(o->getCollisionShape(), o->getWorldTransform(),
                        [&](const btCollisionShape* s, const btTransform& pose) {
                            nearby.parts.emplace_back(s, pose);
                            return false;
                        });
                leaf.count = uint32_t(nearby.parts.size()) - leaf.first;
                leaf.described = true;
            }
            for (uint32_t i = 0; i < leaf.count; ++i)
                if (WithinReach(nearby.parts[leaf.first + i])) {
                    Take(o);
                    return;
                }
        }
    } visit;
    visit.shape = shape;
    visit.from = &from;
    visit.to = &to;
    visit.cb = &cb;
    visit.gathered = gathered;
    btVector3 reach(kSweepReach, kSweepReach, kSweepReach);
    visit.lo = lo0 - reach;
    visit.hi = hi0 + reach;
    if (from.getBasis() == to.getBasis() && RoundedEnds(shape, from, to, visit.start, visit.end)) {
        visit.rounded = true;
        visit.midA = (visit.start.a + visit.end.a) * btScalar(0.5);
        visit.midB = (visit.start.b + visit.end.b) * btScalar(0.5);
        visit.halfTravel = (to.getOrigin() - from.getOrigin()).length() * btScalar(0.5);
    }
    if (nearby && nearby->Holds(lo0, hi0)) {
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo0, hi0);
        for (size_t i = 0; i < nearby->volumes.size(); ++i)
            if (Intersect(nearby->volumes[i], bounds)) visit.Process(*nearby, nearby->leaves[i]);
        return;
    }
    world.getBroadphase()->aabbTest(lo0, hi0, visit);
}

// Every broadphase leaf whose box meets lo-hi, in the order of the tree's walk, of a solid object
// other than `self`.
void GatherNearby(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                  const btCollisionObject* self, NearbyObjects& out) {
    struct Record final : btBroadphaseAabbCallback {
        NearbyObjects* out;
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self || !PhysicsWorld::IsSolid(o)) return true;
            // The physics world's broadphase is a btDbvtBroadphase: its proxies keep their tree leaf.
            out->volumes.push_back(static_cast<const btDbvtProxy*>(proxy)->leaf->volume);
            out->leaves.push_back({proxy});
            return true;
        }
    } record;
    record.out = &out;
    record.self = self;
    out.volumes.clear();
    out.leaves.clear();
    out.parts.clear();
    out.lo = lo;
    out.hi = hi;
    world.getBroadphase()->aabbTest(lo, hi, record);
}

// SweepBox: a caster (a rounded segment, see Rounded) swept along `travel` without turning, against a box
// collision object at `pose`, worked out from the box instead of swept. Bullet's box is its core
// (the half extents without the margin) swollen by the margin, so the caster touches it where its
// segment comes within radius + margin of the core. Answered only where Bullet's sweep cannot come
// out otherwise (it stops within a thousandth of the surface it reaches, so kSure keeps three):
//  - Miss: the swept caster stays kSure beyond touching all the way, by the distance from the core
//    to the box around the segment's path, or beyond the plane of one face;
//  - Hit: both ends of the segment start kSure beyond a face's plane and the nearer one reaches it
//    clearly before the end, over the face's flat part (clear of the rounded edges by kFaceInset).
//    Until then every point of the segment is farther from the core than its height above that
//    plane, so the face is what it meets first, where it comes down to the plane; a segment lying
//    along the face (the upright capsule at a wall) meets it with the part over the flat (FaceHit);
//  - or, for a segment along one of the box's axes, the side or the rounded edge it meets across
//    that axis (SweepUpright).
// Anything less clear (a corner, a start in touch, a hit about the end, a graze) is Unsure and left
// to the sweep. A sweep that starts touching or inside a surface goes by Bullet's rules for that.
enum class Verdict { Hit, Miss, Unsure };
constexpr btScalar kSure = 0.003f;
constexpr btScalar kFaceInset = 0.01f;
// Bullet's sweep stops where its estimate of the gap falls to this.
constexpr btScalar kStopShort = 0.001f;
// Ends of the segment whose heights above a face differ by less than this: it lies along the face.
constexpr btScalar kAlong = 1e-4f;

// The first moment in [0, 1] at which the point p + t d (in a plane) comes within `reach` of the
// rectangle of half extents h about the origin, from farther away at the start; false if it never
// does. The rectangle swollen by the reach is two crossed boxes and a circle at each corner.
bool RoundedRectangleHit(const btScalar (&p)[2], const btScalar (&d)[2], const btScalar (&h)[2],
                         btScalar reach, btScalar& t) {
    t = 2;
    auto enter = [&](btScalar ax, btScalar az) {
        const btScalar half[2] = {ax, az};
        btScalar lo = 0, hi = 1;
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (std::fabs(p[i]) > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - p[i]) / d[i], t2 = (half[i] - p[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
        }
        if (lo <= hi) t = std::min(t, lo);
    };
    enter(h[0] + reach, h[1]);
    enter(h[0], h[1] + reach);
    btScalar a = d[0] * d[0] + d[1] * d[1];
    for (int cx = -1; cx <= 1; cx += 2)
        for (int cz = -1; cz <= 1; cz += 2) {
            btScalar w[2] = {p[0] - btScalar(cx) * h[0], p[1] - btScalar(cz) * h[1]};
            btScalar b = w[0] * d[0] + w[1] * d[1], c = w[0] * w[0] + w[1] * w[1] - reach * reach;
            if (c <= 0) t = 0;  // within reach at the start
            btScalar disc = b * b - a * c;
            if (a <= 0 || disc < 0) continue;
            btScalar root = (-b - std::sqrt(disc)) / a;
            if (root >= 0 && root <= 1) t = std::min(t, root);
        }
    return t <= 1;
}

// SweepBox for a segment that runs along one of the box's axes (the upright capsule at a box that
// stands level, turned or not): across that axis the box is a rectangle and the capsule a circle,
// and where their spans along the axis overlap, the gap between segment and core is the gap
// between the circle's centre and the rectangle, never less anywhere else; so the capsule meets
// the box's side, a face or the rounded edge between two, where the circle's centre comes within
// the reach of the rectangle. Sure where it comes kSure nearer than that, or never within kSure
// of it, and the spans overlap by kFaceInset there.
Verdict SweepUpright(const btVector3& half, btScalar margin, const btVector3 (&end)[2], const btVector3& d,
                     btScalar reach, btScalar& fraction, btVector3& local, btVector3& n) {
    btVector3 axis = end[1] - end[0];
    int k = axis.closestAxis();
    if (axis.length2() < btScalar(1e-8) || btScalar(1) - std::fabs(axis[k]) / axis.length() > btScalar(1e-6))
        return Verdict::Unsure;
    int i = (k + 1) % 3, j = (k + 2) % 3;
    const btScalar p[2] = {end[0][i], end[0][j]}, step[2] = {d[i], d[j]}, h[2] = {half[i], half[j]};
    btScalar t;
    if (!RoundedRectangleHit(p, step, h, reach + kSure, t)) return Verdict::Miss;
    if (t <= 0 || !RoundedRectangleHit(p, step, h, reach - kSure, t)) return Verdict::Unsure;
    RoundedRectangleHit(p, step, h, reach, fraction);
    btScalar lo = std::max(std::min(end[0][k], end[1][k]) + d[k] * fraction, -half[k]),
             hi = std::min(std::max(end[0][k], end[1][k]) + d[k] * fraction, half[k]);
    if (hi - lo < kFaceInset) return Verdict::Unsure;  // a rounded end of one or the other first
    btScalar at[2] = {p[0] + step[0] * fraction, p[1] + step[1] * fraction};
    btScalar near[2] = {std::clamp(at[0], -h[0], h[0]), std::clamp(at[1], -h[1], h[1])};
    n.setValue(0, 0, 0);
    n[i] = at[0] - near[0];
    n[j] = at[1] - near[1];
    if (n.length2() < btScalar(1e-12)) return Verdict::Unsure;
    n.normalize();
    local.setValue(0, 0, 0);
    local[i] = near[0];
    local[j] = near[1];
    local += n * margin;
    local[k] = (lo + hi) * btScalar(0.5);
    return Verdict::Hit;
}

// SweepBox's face: both ends of the segment start beyond a face's plane (`beyond`, by `gap` past
// touching) and the nearer comes down to it over the flat part of the face; in the box's frame.
Verdict FaceHit(const btVector3& half, btScalar margin, const btVector3 (&end)[2], const btVector3& d,
                const btScalar (&gap)[3][2], const btScalar (&side)[3], const bool (&beyond)[3],
                btScalar& fraction, btVector3& local, btVector3& n) {
    // Of the faces it comes down to, the one it reaches last: on the others' sides it is inside
    // the slab by then, or it meets an edge.
    int axis = -1;
    fraction = 0;
    for (int k = 0; k < 3; ++k) {
        if (!beyond[k]) continue;
        btScalar nearest = std::min(gap[k][0], gap[k][1]), closing = -side[k] * d[k];
        if (nearest - closing > -kSure) return Verdict::Unsure;  // comes down to it about the end
        if (nearest / closing > fraction) {
            fraction = nearest / closing;
            axis = k;
        }
    }
    if (axis < 0) return Verdict::Unsure;
    // The part of the segment that comes down to the plane first (an end, or all of it when it lies
    // along the face), cut to what lies over the flat part of the face there.
    btVector3 p0 = end[0] + d * fraction, p1 = end[1] + d * fraction;
    btScalar u0 = 0, u1 = 1;
    if (gap[axis][0] < gap[axis][1] - kAlong) u1 = 0;
    if (gap[axis][1] < gap[axis][0] - kAlong) u0 = 1;
    for (int i = 0; i < 3; ++i) {
        if (i == axis) continue;
        btScalar limit = half[i] - kFaceInset, a = p0[i], run = p1[i] - a;
        if (std::fabs(run) < btScalar(1e-9)) {
            if (std::fabs(a) > limit) return Verdict::Unsure;
            continue;
        }
        btScalar ua = (-limit - a) / run, ub = (limit - a) / run;
        if (ua > ub) std::swap(ua, ub);
        u0 = std::max(u0, ua);
        u1 = std::min(u1, ub);
    }
    if (u0 > u1) return Verdict::Unsure;  // an edge or a corner
    local = p0 + (p1 - p0) * ((u0 + u1) * btScalar(0.5));
    local[axis] = side[axis] * (half[axis] + margin);
    n.setValue(0, 0, 0);
    n[axis] = side[axis];
    return Verdict::Hit;
}

// The first moment in [0, 1] at which the point p + t d comes within `reach` of the segment a-b,
// from farther away at the start (the capsule about the segment: a cylinder and two caps); false
// if it never does.
bool CapsuleHit(const btVector3& p, const btVector3& d, const btVector3& a, const btVector3& b,
                btScalar reach, btScalar& t) {
    constexpr btScalar kTiny = btScalar(1e-12);
    t = 2;
    btVector3 axis = b - a;
    btScalar length = axis.length();
    btVector3 u = length > kTiny ? axis / length : btVector3(0, 0, 1);
    btVector3 o = p - a;  // the point's start from a
    btScalar oAlong = o.dot(u), vAlong = d.dot(u);
    btVector3 oAcross = o - u * oAlong, vAcross = d - u * vAlong;
    btScalar aa = vAcross.length2();
    if (length > kTiny && aa > kTiny) {
        btScalar bb = oAcross.dot(vAcross), cc = oAcross.length2() - reach * reach;
        btScalar disc = bb * bb - aa * cc;
        if (disc >= 0) {
            btScalar root = (-bb - std::sqrt(disc)) / aa, at = oAlong + vAlong * root;
            if (root >= 0 && root <= 1 && at >= 0 && at <= length) t = root;
        }
    }
    btScalar v2 = d.length2();
    if (v2 > kTiny)
        for (const btVector3& end : {a, b}) {
            btVector3 w = end - p;
            btScalar bb = d.dot(w), cc = w.length2() - reach * reach, disc = bb * bb - v2 * cc;
            if (disc < 0) continue;
            btScalar root = (bb - std::sqrt(disc)) / v2;
            if (root >= 0 && root <= 1) t = std::min(t, root);
        }
    return t <= 1;
}

// The first moment in [0, 1] at which the point p + t d comes within `reach` of the box of half
// extents h about the origin, from farther away at the start; false if it never does. The box
// swollen by the reach is its faces pushed out and its edges and corners rounded: the point enters
// the pushed-out box, and where that is beside an edge or a corner, the capsule about the edge (or
// the first of the three meeting at the corner) is what it meets.
bool RoundedBoxHit(const btVector3& p, const btVector3& d, const btVector3& h, btScalar reach, btScalar& t) {
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        btScalar e = h[i] + reach;
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (std::fabs(p[i]) > e) return false;
            continue;
        }
        btScalar t1 = (-e - p[i]) / d[i], t2 = (e - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    btVector3 q = p + d * lo, corner;
    int outside = 0, last = -1;
    for (int i = 0; i < 3; ++i) {
        corner[i] = q[i] < 0 ? -h[i] : h[i];
        if (std::fabs(q[i]) > h[i]) {
            ++outside;
        } else {
            last = i;
        }
    }
    if (outside <= 1) {
        t = lo;
        return true;
    }
    if (outside == 2) {
        btVector3 a = corner, b = corner;
        a[last] = -h[last];
        b[last] = h[last];
        return CapsuleHit(p, d, a, b, reach, t);
    }
    btScalar best = 2;
    for (int i = 0; i < 3; ++i) {
        btVector3 other = corner;
        other[i] = -other[i];
        btScalar at;
        if (CapsuleHit(p, d, corner, other, reach, at)) best = std::min(best, at);
    }
    t = best;
    return t <= 1;
}

// A sphere that starts in touch with a face, over its flat part, and goes clearly into it: a
// contestant resting on a floor, probing below its feet. Bullet's sweep meets the face where the gap
// closes (its first step of advancement goes straight to the plane), and at once when the gap is
// within a thousandth; the rest of a start in touch (an edge, a slide along the face or away from
// it, a start inside) is Unsure.
Verdict StartOnFace(const btVector3& half, btScalar margin, const btVector3& p, const btVector3& d,
                    btScalar reach, btScalar& fraction, btVector3& local, btVector3& n) {
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(p[i]) <= half[i] - kFaceInset) continue;
        if (axis >= 0 || std::fabs(p[i]) <= half[i]) return Verdict::Unsure;
        axis = i;
    }
    if (axis < 0) return Verdict::Unsure;
    btScalar side = p[axis] > 0 ? 1 : -1, gap = std::fabs(p[axis]) - half[axis] - reach,
             into = -side * d[axis];
    if (gap < 0 || into < btScalar(0.5) * d.length() || gap >= into) return Verdict::Unsure;
    fraction = gap <= kStopShort ? 0 : gap / into;
    local = p + d * fraction;
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::fabs(local[i]) > half[i] - kFaceInset) return Verdict::Unsure;
    local[axis] = side * (half[axis] + margin);
    n.setValue(0, 0, 0);
    n[axis] = side;
    return Verdict::Hit;
}

// SweepBox for a sphere (a segment of no length): the point at its centre against the box's core
// swollen by the sphere's radius and the margin, edges and corners as well as faces. Sure where the
// point comes kSure inside that reach, or never within kSure of it.
Verdict SweepPoint(const btVector3& half, btScalar margin, const btVector3& p, const btVector3& d,
                   btScalar reach, btScalar& fraction, btVector3& local, btVector3& n) {
    btVector3 gap = btVector3(std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())) - half;
    gap.setMax(btVector3(0, 0, 0));
    if (gap.length2() < (reach + kSure) * (reach + kSure))
        return StartOnFace(half, margin, p, d, reach, fraction, local, n);
    btScalar t;
    if (!RoundedBoxHit(p, d, half, reach + kSure, t)) return Verdict::Miss;
    if (!RoundedBoxHit(p, d, half, reach - kSure, t)) return Verdict::Unsure;  // a graze
    if (!RoundedBoxHit(p, d, half, reach, fraction)) return Verdict::Unsure;
    btVector3 at = p + d * fraction, core = at;
    core.setMax(-half);
    core.setMin(half);
    n = at - core;
    if (n.length2() < btScalar(1e-12)) return Verdict::Unsure;
    n.normalize();
    local = core + n * margin;
    return Verdict::Hit;
}

Verdict SweepBox(const btBoxShape& box, const btTransform& pose, const Rounded& caster,
                 const btVector3& travel, btScalar& fraction, btVector3& point, btVector3& normal) {
    btVector3 half = box.getHalfExtentsWithoutMargin();
    if (half.x() <= kFaceInset || half.y() <= kFaceInset || half.z() <= kFaceInset) return Verdict::Unsure;
    btScalar margin = box.getMargin();
    btScalar reach = margin + caster.radius;
    const btVector3 end[2] = {pose.invXform(caster.a), pose.invXform(caster.b)};
    btVector3 d = pose.getBasis().transpose() * travel;  // the travel in the box's frame
    btVector3 lo = end[0], hi = end[0];
    for (const btVector3& p : {end[1], end[0] + d, end[1] + d}) {
        lo.setMin(p);
        hi.setMax(p);
    }
    btVector3 apart = lo - half;
    apart.setMax(-half - hi);
    apart.setMax(btVector3(0, 0, 0));
    if (apart.length2() >= (reach + kSure) * (reach + kSure)) return Verdict::Miss;
    // The ends' heights above each face they both start beyond, less the reach.
    btScalar gap[3][2], side[3];
    bool beyond[3];
    for (int k = 0; k < 3; ++k) {
        side[k] = end[0][k] > 0 ? 1 : -1;
        for (int j = 0; j < 2; ++j) gap[k][j] = side[k] * end[j][k] - half[k] - reach;
        beyond[k] = gap[k][0] >= kSure && gap[k][1] >= kSure;
        if (beyond[k] && std::min(gap[k][0], gap[k][1]) + std::min(btScalar(0), side[k] * d[k]) >= kSure)
            return Verdict::Miss;
    }
    btVector3 local, n;
    Verdict answer = FaceHit(half, margin, end, d, gap, side, beyond, fraction, local, n);
    if (answer == Verdict::Unsure) {
        answer = caster.a == caster.b ? SweepPoint(half, margin, end[0], d, reach, fraction, local, n)
                                      : SweepUpright(half, margin, end, d, reach, fraction, local, n);
    }
    if (answer != Verdict::Hit) return answer;
    point = pose * local;
    normal = pose.getBasis() * n;
    return Verdict::Hit;
}

// SweepRounded: a caster (a rounded segment) swept along `travel` against another rounded segment
// (a contestant's capsule, a sphere), worked out instead of swept. They touch where the two
// segments come within the sum of the radii. With the segments side by side (the upright
// contestants of a field; a sphere lies along anything) the points of one less those of the other
// form a segment along their common axis, and the sweep is the point at the origin going back along
// the travel into the capsule about that segment: a cylinder and two caps, worked out directly.
// Sure on the same terms as SweepBox: a Miss when the path stays kSure beyond touching all the way,
// a Hit when it starts kSure clear and comes kSure into touch; a start in touch, a graze and
// segments that are not side by side are Unsure and left to the sweep.
Verdict SweepRounded(const Rounded& caster, const Rounded& other, const btVector3& travel, btScalar& fraction,
                     btVector3& point, btVector3& normal) {
    constexpr btScalar kTiny = btScalar(1e-12);
    btVector3 along = caster.b - caster.a, otherAlong = other.b - other.a;
    btScalar la = along.length(), lb = otherAlong.length();
    btVector3 u(0, 0, 1);
    btVector3 c = other.a;
    if (la > kTiny) {
        u = along / la;
        if (lb > kTiny) {
            btVector3 w = otherAlong / lb;
            if (u.cross(w).length2() > btScalar(1e-12)) return Verdict::Unsure;
            if (u.dot(w) < 0) c = other.b;  // the other's segment runs from c along u as well
        }
    } else if (lb > kTiny) {
        u = otherAlong / lb;
    }
    // Caster points a + s u (s in [0, la]) less the other's c + q u (q in [0, lb]).
    const btVector3 offset = caster.a - c, lo = offset - u * lb, hi = offset + u * la;
    const btVector3 origin(0, 0, 0), back = -travel;
    const btScalar reach = caster.radius + other.radius;
    if (SegmentDistance2(origin, origin, lo, hi) < (reach + kSure) * (reach + kSure)) return Verdict::Unsure;
    btScalar nearest2 = SegmentDistance2(origin, back, lo, hi);
    if (nearest2 >= (reach + kSure) * (reach + kSure)) return Verdict::Miss;
    if (nearest2 > (reach - kSure) * (reach - kSure)) return Verdict::Unsure;  // a graze
    // The first moment the point -t travel comes within reach of the segment lo-hi, and a thousandth
    // more: Bullet's sweep stops where its estimate of the gap falls to a thousandth, and a crowd of
    // contestants keeps the spacing it had with Bullet's hits (met exactly, the fields of Guessing
    // Floor packed tighter and jammed more often).
    const btScalar length = la + lb;
    btScalar t;
    if (!CapsuleHit(origin, back, lo, hi, reach + kStopShort, t)) return Verdict::Unsure;
    // The normal on the other, towards the caster, at the point of the segment the moving point
    // meets; the point is on the other's surface, over the middle of the stretch the two segments
    // share along the axis there.
    btVector3 x = back * t;
    btScalar sigma = std::clamp((x - lo).dot(u), btScalar(0), length);
    btVector3 toCaster = (lo + u * sigma) - x;
    if (toCaster.length2() < kTiny) return Verdict::Unsure;
    fraction = t;
    normal = toCaster.normalized();
    sigma -= lb;  // the caster's s less the other's q at the meeting
    btScalar q = (std::max(btScalar(0), -sigma) + std::min(lb, la - sigma)) * btScalar(0.5);
    point = c + u * q + normal * other.radius;
    return Verdict::Hit;
}

// The narrow phase of a sweep on the objects that SweepTest gathered, in their order, as it would
// have run them itself.
void Narrow(const std::vector<const btCollisionObject*>& candidates, const btConvexShape* caster,
            const btTransform& from, const btTransform& to, SweepCallback& cb) {
    for (const btCollisionObject* o : candidates) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        btCollisionWorld::objectQuerySingle(caster, from, to, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), cb, 0);
    }
}

void HitOf(const SweepCallback& cb, float length, CharacterMover::SweepHit& hit) {
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = ToVec3(cb.m_hitNormalWorld).Normalized();
    hit.collider = PhysicsWorld::ColliderOf(cb.m_hitCollisionObject, cb.child);
}

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    Vec3 push{};
    float deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && PhysicsWorld::IsSolid(o);
    }
    const btCollisionObject* probe = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= -PhysicsWorld::kPenetrationSlop) return 0;
        // The normal lies on the second object and points towards the first. Against a compound
        // body (every Rigidbody) Bullet puts the body first, so the sign depends on the order;
        // turned to point towards the probe, it leads out of the overlap.
        Vec3 n = ToVec3(cp.m_normalWorldOnB);
        if (w0->getCollisionObject() != probe) n = -n;
        push += n * (-d);
        deepest = std::max(deepest, -d);
        return 0;
    }
};

}  // namespace

// A sweep's answer, and what it asked: the caster, where from and to, and every object within
// reach with its shape, flags and pose, in the order the walk met them. The narrow phase sees
// nothing else (each sweep against an object starts afresh), so the same question meets the same
// answer; a rebuild of the world's Bullet objects (a shape, an owner or a flag changed) asks anew.
struct CharacterMover::Memo {
    struct Seen {
        const btCollisionObject* object;
        const btCollisionShape* shape;
        int flags;
        btScalar pose[12];
        void Describe(const btCollisionObject* o) {
            object = o;
            shape = o->getCollisionShape();
            flags = o->getCollisionFlags();
            CopyPose(o->getWorldTransform(), pose);
        }
        bool operator==(const Seen& o) const {
            return object == o.object && shape == o.shape && flags == o.flags &&
                   std::memcmp(pose, o.pose, sizeof pose) == 0;
        }
    };
    uint64_t stamp = 0;  // PhysicsWorld::BuildStamp when asked; 0 for no answer kept
    float asked[kQuestion];
    const btCollisionObject* self = nullptr;
    std::vector<Seen> seen;
    bool found = false;
    SweepHit hit;

    bool SameQuestion(const Memo& o) const {
        return stamp == o.stamp && self == o.self && std::memcmp(asked, o.asked, sizeof asked) == 0 &&
               seen == o.seen;
    }
};

// Out of line: the Bullet members are incomplete types in the header.
CharacterMover::CharacterMover() = default;

CharacterMover::~CharacterMover() {
    if (Rigidbody* rb = body.Get())
        if (rb->Driver() == this) rb->SetDriver(nullptr);
}

void CharacterMover::Awake() {
    Attach();
}

void CharacterMover::OnEnable() {
    Attach();
}

void CharacterMover::Attach() {
    if (!capsule) capsule = Object().GetComponent<CapsuleCollider>();
    if (!body) {
        body = Object().GetComponent<Rigidbody>();
        if (Rigidbody* rb = body.Get()) rb->SetDriver(this);
    }
}

bool CharacterMover::IsFloor(const Vec3& normal) const {
    return Dot(normal, up) >= FloorRise() - 1e-6f;
}

float CharacterMover::FloorRise() const {
    return std::cos(std::clamp(maxFloorAngle, 0.0f, 89.9f) * kDegToRad);
}

Vec3 CharacterMover::CapsuleCentre() const {
    CapsuleCollider* c = capsule.Get();
    return GetTransform().TransformPoint(c ? c->center : Vec3::Zero());
}

bool CharacterMover::Prepare() {
    Attach();
    CapsuleCollider* c = capsule.Get();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!c || !world) return false;
    world->Sync();
    float r, h;
    c->WorldSize(r, h);
    if (!shape || r != shapeRadius || h != shapeHeight) {
        shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
        probe = std::make_unique<btSphereShape>(r);
        shapeRadius = r;
        shapeHeight = h;
    }
    up = GetTransform().Up();
    return true;
}

bool CharacterMover::Sweep(const Vec3& centre, const Vec3& delta, SweepHit& hit) {
    return Cast(centre, delta, hit, false);
}

bool CharacterMover::SlideSweep(const Vec3& centre, const Vec3& delta, SweepHit& hit) {
    return Cast(centre, delta, hit, true);
}

bool CharacterMover::SweepDown(const Vec3& centre, float distance, SweepHit& hit) {
    return Down(centre, distance, hit, false);
}

bool CharacterMover::ProbeGround(const Vec3& centre, float distance, SweepHit& hit) {
    return Down(centre, distance, hit, true);
}

namespace {
// One hit worked out from the shapes for NearestHit: the object and the part of it that was met.
struct ShapeHit {
    btScalar fraction;
    btVector3 point, normal;
    const btCollisionObject* object;  // none for the narrow phase's
    int child;
};

// The caster's hits on a box, a capsule or a sphere, or on each part of a compound of those, worked
// out from the shapes (SweepBox, SweepRounded) and added to `hits`. Unsure when one part is, when
// one is met face on at about the floor angle (walkable by Bullet's normal and not by the shape's, or
// the other way round), or when there are more hits than room; then `hits` is as it was and the
// whole object is left to Bullet.
Verdict AnswerShape(const btCollisionShape* s, const btTransform& pose, int child, const btCollisionObject* o,
                    const Rounded& r, const btVector3& travel, const Vec3& up, float floorRise,
                    ShapeHit* hits, int& count, int room) {
    if (s->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(s);
        int before = count;
        Verdict answer = Verdict::Miss;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            Verdict part = AnswerShape(compound->getChildShape(i), pose * compound->getChildTransform(i), i,
                                       o, r, travel, up, floorRise, hits, count, room);
            if (part == Verdict::Unsure) {
                count = before;
                return Verdict::Unsure;
            }
            if (part == Verdict::Hit) answer = Verdict::Hit;
        }
        return answer;
    }
    ShapeHit& h = hits[count];
    Verdict answer;
    Rounded other;
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE)
        answer = SweepBox(*static_cast<const btBoxShape*>(s), pose, r, travel, h.fraction, h.point, h.normal);
    else if (RoundedOf(s, pose, other))
        answer = SweepRounded(r, other, travel, h.fraction, h.point, h.normal);
    else
        return Verdict::Unsure;
    if (answer != Verdict::Hit) return answer;
    if (std::fabs(Dot(ToVec3(h.normal), up) - floorRise) < 0.01f || count + 1 >= room) return Verdict::Unsure;
    h.object = o;
    h.child = child;
    ++count;
    return Verdict::Hit;
}

// The nearest hit of a sweep among the objects SweepTest gathered, with the boxes, capsules and
// spheres (the course's blocks, the other contestants, the parts of obstacles made of those)
// answered from their shapes where that is sure (AnswerShape) and the rest (other shapes, a box met
// at an edge or a corner, a contestant touched at the start) left to Bullet's narrow phase, in
// their order. The nearest hit is the sweep's unless another one with another normal comes near
// enough to it that Bullet's estimates could put them the other way round (two faces of one plane,
// such as floor tiles side by side, are the same hit but for the collider: the first in the walk's
// order is taken): then the narrow phase runs on all of them as it would have without the shapes'
// answers. `others` is room for the objects left to Bullet.
bool NearestHit(const std::vector<const btCollisionObject*>& candidates,
                std::vector<const btCollisionObject*>& others, const btConvexShape* caster,
                const btTransform& from, const btTransform& to, SweepCallback& cb, const Vec3& up,
                float floorRise, float length, CharacterMover::SweepHit& hit) {
    Rounded r;
    bool fromShapes = from.getBasis() == to.getBasis() && RoundedOf(caster, from, r);
    btVector3 travel = to.getOrigin() - from.getOrigin();
    constexpr int kMostHits = 8;
    ShapeHit hits[kMostHits + 1];
    int count = 0;
    bool sure = fromShapes;
    others.clear();
    for (const btCollisionObject* o : candidates) {
        if (!sure) break;
        const btCollisionShape* s = o->getCollisionShape();
        Verdict answer =
            AnswerShape(s, o->getWorldTransform(), -1, o, r, travel, up, floorRise, hits, count, kMostHits);
        if (answer != Verdict::Unsure) continue;
        others.push_back(o);
    }
    if (sure) {
        Narrow(others, caster, from, to, cb);
        if (cb.hasHit())
            hits[count++] = {cb.m_closestHitFraction, cb.m_hitPointWorld, cb.m_hitNormalWorld.normalized(),
                             nullptr, -1};
        int best = -1;
        for (int i = 0; i < count; ++i)
            if (best < 0 || hits[i].fraction < hits[best].fraction) best = i;
        for (int i = 0; i < count && sure; ++i)
            sure = i == best || (hits[i].fraction - hits[best].fraction) * length >= 2 * kSure ||
                   (hits[i].normal - hits[best].normal).length2() < btScalar(1e-6);
        if (sure) {
            if (best < 0) return false;
            const ShapeHit& a = hits[best];
            if (!a.object) {
                HitOf(cb, length, hit);
                return true;
            }
            hit.distance = float(a.fraction) * length;
            hit.point = ToVec3(a.point);
            hit.normal = ToVec3(a.normal);
            hit.collider = PhysicsWorld::ColliderOf(a.object, a.child);
            return true;
        }
        cb.m_closestHitFraction = 1;
        cb.m_hitCollisionObject = nullptr;
        cb.child = -1;
    }
    Narrow(candidates, caster, from, to, cb);
    if (!cb.hasHit()) return false;
    HitOf(cb, length, hit);
    return true;
}
}  // namespace

bool CharacterMover::Cast(const Vec3& centre, const Vec3& delta, SweepHit& hit, bool fromShapes) {
    if (delta.SqrLength() < 1e-12f) return false;
    PhysicsWorld* world = PhysicsWorld::Current();
    btQuaternion q = ToBt(GetTransform().Rotation());
    btTransform from(q, ToBt(centre)), to(q, ToBt(centre + delta));
    Rigidbody* rb = body.Get();
    SweepCallback cb(from.getOrigin(), to.getOrigin(), rb ? rb->BulletBody() : nullptr);
    cb.passMoving = pushing;
    candidates.clear();
    SweepTest(world->BulletWorld(), shape.get(), from, to, cb, hasNearby ? nearby.get() : nullptr,
              &candidates);
    float length = delta.Length();
    if (fromShapes)
        return NearestHit(candidates, others, shape.get(), from, to, cb, up, FloorRise(), length, hit);
    Narrow(candidates, shape.get(), from, to, cb);
    if (!cb.hasHit()) return false;
    HitOf(cb, length, hit);
    return true;
}

bool CharacterMover::Recall(uint64_t stamp, const float (&asked)[kQuestion], bool& found, SweepHit& hit) {
    // Three kinds of probe at the most in turn (the controller's ground probe, the drop at the end
    // of a move, the resting probe of a physics step), and a slot to ask in.
    if (memos.empty()) memos.resize(4);
    Memo& ask = memos[nextMemo];
    ask.stamp = stamp;
    std::memcpy(ask.asked, asked, sizeof asked);
    Rigidbody* rb = body.Get();
    ask.self = rb ? rb->BulletBody() : nullptr;
    ask.seen.resize(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) ask.seen[i].Describe(candidates[i]);
    if (ask.stamp == 0) return false;
    for (const Memo& m : memos)
        if (&m != &ask && m.SameQuestion(ask)) {
            ask.stamp = 0;
            found = m.found;
            if (found) hit = m.hit;
            return true;
        }
    return false;
}

void CharacterMover::Remember(bool found, const SweepHit& hit) {
    Memo& ask = memos[nextMemo];
    if (ask.stamp == 0) return;
    ask.found = found;
    if (found) ask.hit = hit;
    // The next question takes the oldest slot.
    nextMemo = (nextMemo + 1) % memos.size();
}

bool CharacterMover::Down(const Vec3& centre, float distance, SweepHit& hit, bool fromShapes) {
    if (distance <= 0) return false;
    // Straight down only the lower cap can meet anything first, so a sphere in its place finds the
    // same hit as the whole capsule, at about half the price of the capsule's support mapping.
    // Walls merely touching the capsule's side are not reported, which is what a probe for ground
    // wants anyway.
    Vec3 bottom = centre - up * std::max(0.0f, shapeHeight * 0.5f - shapeRadius);
    btTransform from(btQuaternion::getIdentity(), ToBt(bottom)),
        to(btQuaternion::getIdentity(), ToBt(bottom - up * distance));
    Rigidbody* rb = body.Get();
    SweepCallback cb(from.getOrigin(), to.getOrigin(), rb ? rb->BulletBody() : nullptr);
    PhysicsWorld* world = PhysicsWorld::Current();
    candidates.clear();
    NearbyObjects* near = hasNearby ? nearby.get() : nullptr;
    // The ground probe outside a move (the controller's, before it moves) gathers for the move.
    if (!near && fromShapes && lookAhead > 0) {
        btVector3 lo, hi;
        shape->getAabb(ToBt(GetTransform().Rotation(), centre), lo, hi);
        btVector3 widen(lookAhead, lookAhead, lookAhead);
        Gather(lo - widen, hi + widen);
        near = nearby.get();
        near->keepParts = false;
        gatheredAhead = nearby->state.build != 0;
    }
    SweepTest(world->BulletWorld(), probe.get(), from, to, cb, near, &candidates);
    float floorRise = FloorRise();
    const float asked[kQuestion] = {
        bottom.x, bottom.y, bottom.z,           up.x,      up.y,
        up.z,     distance, probe->getRadius(), floorRise, fromShapes ? 1.0f : 0.0f};
    bool found = false;
    if (Recall(world->BuildStamp(), asked, found, hit)) return found;
    if (fromShapes) {
        found = NearestHit(candidates, others, probe.get(), from, to, cb, up, floorRise, distance, hit);
    } else {
        Narrow(candidates, probe.get(), from, to, cb);
        found = cb.hasHit();
        if (found) HitOf(cb, distance, hit);
    }
    Remember(found, hit);
    return found;
}

void CharacterMover::Gather(const btVector3& lo, const btVector3& hi) {
    PhysicsWorld* world = PhysicsWorld::Current();
    Rigidbody* rb = body.Get();
    const btCollisionObject* self = rb ? rb->BulletBody() : nullptr;
    if (!nearby) nearby = std::make_unique<NearbyObjects>();
    GatherNearby(world->BulletWorld(), lo, hi, self, *nearby);
    nearby->keepParts = true;
    nearby->state = NearbyObjects::StateOf(*world, self);
}

void CharacterMover::Move(const Vec3& displacement, std::vector<MoveContact>& contacts) {
    if (!canMove) {
        lookAhead = 0;  // no move to gather for until it moves again
        return;
    }
    movedSinceStep = true;
    contacts.clear();
    if (!Prepare()) {
        GetTransform().Translate(displacement);
        return;
    }
    Vec3 start = CapsuleCentre();
    Vec3 centre = start;
    if (Rigidbody* rb = body.Get(); rb && rb->isPenetrated) centre = Depenetrate(centre);
    // A move of nothing (a contestant at rest, a bot waiting) sweeps nothing: no walk of the tree.
    if (displacement != Vec3::Zero()) {
        // Every sweep of the move stays within the steps' height and twice the displacement of
        // where it starts; nothing moves in the broadphase until the body is synced below, so one
        // walk of the tree serves them all.
        btVector3 lo, hi;
        shape->getAabb(ToBt(GetTransform().Rotation(), centre), lo, hi);
        btScalar around = 2 * displacement.Length() + stepHeight + 0.05f;
        btVector3 widen(around, around, around);
        lo -= widen;
        hi += widen;
        // What the ground probe gathered just before serves as well while the broadphase is as it
        // was then and its box holds this one: the leaves this walk would meet are among them, in
        // the same order.
        Rigidbody* rb = body.Get();
        if (gatheredAhead && nearby->Holds(lo, hi) &&
            nearby->state ==
                NearbyObjects::StateOf(*PhysicsWorld::Current(), rb ? rb->BulletBody() : nullptr))
            nearby->Forget();
        else
            Gather(lo, hi);
        hasNearby = true;
        // The next ground probe gathers as far around as this move reached, and a little farther
        // for the capsule's turn (its box is up to 0.41 of its radius wider when it faces along a
        // diagonal; a controller turns it a little a frame). A next move that reaches farther (a
        // jump, a turn at once) gathers anew; a wider gathering would cost every probe more than
        // those few walks.
        lookAhead = around + 0.2f * shapeRadius;
    } else {
        lookAhead = 0;
    }
    gatheredAhead = false;
    float down = -Dot(displacement, up);
    if (down > 0) {
        // Sideways first, then straight down (the ground clamp, a fall): the drop needs only the
        // cheap probe of the lower cap, and a grounded move no longer starts with a sweep that
        // meets the floor at once and has to slide off it.
        centre = Slide(centre, displacement + up * down, contacts, canClimbSteps, canClimbSteepSlopes);
        centre = Drop(centre, down, contacts);
    } else {
        centre = Slide(centre, displacement, contacts, canClimbSteps, canClimbSteepSlopes);
    }
    hasNearby = false;
    GetTransform().Translate(centre - start);
    SyncBody();
    ApplyWeight(contacts);
}

Vec3 CharacterMover::Drop(Vec3 centre, float distance, std::vector<MoveContact>& contacts) {
    SweepHit hit;
    if (!ProbeGround(centre, distance, hit)) return centre - up * distance;
    if (!IsFloor(hit.normal)) {
        // Too steep to stand on: slide down along it as any other move would.
        return Slide(centre, -up * distance, contacts, false, canClimbSteepSlopes);
    }
    // Stop a skin short of the surface, measured along its normal, as Slide does.
    float back = kSkin / std::max(Dot(hit.normal, up), 0.2f);
    contacts.push_back({hit.point, hit.normal, hit.collider});
    return centre - up * std::max(0.0f, hit.distance - back);
}

void CharacterMover::SyncBody() {
    Rigidbody* rb = body.Get();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (rb && world) world->SyncDriven(*rb);
}

Vec3 CharacterMover::Slide(Vec3 centre, Vec3 remaining, std::vector<MoveContact>& contacts, bool steps,
                           bool steepSlopes) {
    Vec3 planes[kMaxSlides];
    int planeCount = 0;
    for (int i = 0; i < kMaxSlides && remaining.SqrLength() > 1e-12f; ++i) {
        SweepHit hit;
        if (!SlideSweep(centre, remaining, hit)) {
            centre += remaining;
            break;
        }
        float length = remaining.Length();
        Vec3 dir = remaining / length;
        // Stop a skin short of the surface, measured along its normal.
        float back = kSkin / std::max(-Dot(dir, hit.normal), 0.2f);
        float moved = std::max(0.0f, hit.distance - back);
        centre += dir * moved;
        remaining = dir * (length - moved);
        contacts.push_back({hit.point, hit.normal, hit.collider});
        StepOut(centre, hit.normal, (hit.distance - moved) * std::max(0.0f, -Dot(dir, hit.normal)));

        Vec3 n = hit.normal;
        float rise = Dot(n, up);
        bool steep = !IsFloor(n);
        if (steep && steps && rise > -0.1f) {
            Vec3 horizontal = ProjectOnPlane(remaining, up);
            if (horizontal.SqrLength() > 1e-10f && TryStep(centre, horizontal, contacts)) {
                remaining = up * Dot(remaining, up);
                continue;
            }
        }
        if (steep && !steepSlopes && rise > 0) {
            // Walking into a steep slope: treat it as a wall, so the slide stays level.
            Vec3 level = ProjectOnPlane(n, up).Normalized();
            if (level != Vec3::Zero()) n = level;
        }
        float into = Dot(remaining, n);
        if (into < 0) remaining -= n * into;
        // In a crease between two surfaces, run along the crease instead of back into the first.
        for (int p = 0; p < planeCount; ++p) {
            if (Dot(remaining, planes[p]) >= 0) continue;
            Vec3 crease = Cross(planes[p], n).Normalized();
            remaining = crease * Dot(remaining, crease);
            break;
        }
        planes[planeCount++] = n;
    }
    return centre;
}

void CharacterMover::StepOut(Vec3& centre, const Vec3& normal, float gap) {
    // Bullet's sweep reports a hit at once when it starts within about a thousandth of a surface,
    // whichever way it goes, even straight along the surface. A capsule that got
    // that close (a grazing slide, the rounded corner of a box's collision margin) would be held
    // by every sweep from there, frozen against a wall it only touches; back out to the skin along
    // the surface's normal, as far as nothing else is in the way.
    if (gap >= 0.5f * kSkin) return;
    float out = kSkin - gap;
    SweepHit hit;
    if (SlideSweep(centre, normal * out, hit)) out = std::max(0.0f, hit.distance - 0.5f * kSkin);
    centre += normal * out;
}

bool CharacterMover::TryStep(Vec3& centre, const Vec3& horizontal, std::vector<MoveContact>& contacts) {
    SweepHit hit;
    Vec3 at = centre;
    float lift = stepHeight;
    if (SlideSweep(at, up * stepHeight, hit)) lift = std::max(0.0f, hit.distance - kSkin);
    if (lift < kSkin) return false;
    at += up * lift;
    float length = horizontal.Length();
    Vec3 dir = horizontal / length;
    float forward = length;
    if (SlideSweep(at, horizontal, hit))
        forward = std::max(0.0f, hit.distance - kSkin / std::max(-Dot(dir, hit.normal), 0.2f));
    // Still blocked at step height: a wall, not a step.
    if (forward < 1e-4f) return false;
    at += dir * forward;
    float drop = lift + kSkin;
    if (!SlideSweep(at, -up * drop, hit)) return false;  // nothing to stand on beyond the ledge
    // Higher than a step above where the capsule stood: a wall whose edge it could just reach.
    float bottom = Dot(centre, up) - shapeHeight * 0.5f;
    if (Dot(hit.point, up) - bottom > stepHeight + kSkin) return false;
    // A capsule lands on a ledge's edge first, where the contact normal says little about the
    // surface; a short ray just past the edge tells a flat top from a steep slope.
    if (!IsFloor(hit.normal)) {
        Vec3 probe = hit.point + dir * 0.02f + up * 0.05f;
        Vec3 surface;
        if (!RayNormal(probe, -up, 0.1f, surface) || !IsFloor(surface)) return false;
    }
    Vec3 landed = at - up * std::max(0.0f, hit.distance - kSkin);
    if (Dot(landed - centre, up) < -kSkin) return false;
    centre = landed;
    contacts.push_back({hit.point, hit.normal, hit.collider});
    return true;
}

Vec3 CharacterMover::Depenetrate(Vec3 centre) {
    Rigidbody* rb = body.Get();
    rb->isPenetrated = false;
    PhysicsWorld* world = PhysicsWorld::Current();
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    for (int i = 0; i < 3; ++i) {
        probe.setWorldTransform(ToBt(GetTransform().Rotation(), centre));
        PenetrationCallback cb;
        cb.self = rb->BulletBody();
        cb.probe = &probe;
        world->BulletWorld().contactTest(&probe, cb);
        if (cb.deepest <= 0) break;
        Vec3 push = cb.push;
        float len = push.Length();
        if (len < 1e-6f) break;
        // Several overlaps add up along one direction; go no farther than the deepest one.
        centre += push / len * (std::min(len, cb.deepest) + kSkin);
    }
    return centre;
}

bool CharacterMover::RayNormal(const Vec3& origin, const Vec3& direction, float length, Vec3& normal) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
            : ClosestRayResultCallback(f, t), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && PhysicsWorld::IsSolid(o);
        }
    };
    Rigidbody* rb = body.Get();
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    Callback cb(from, to, rb ? rb->BulletBody() : nullptr);
    PhysicsWorld::Current()->BulletWorld().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    normal = ToVec3(cb.m_hitNormalWorld).Normalized();
    return true;
}

bool CharacterMover::FloorBelow(const Vec3& centre) {
    SweepHit hit;
    return FloorBelow(centre, hit);
}

bool CharacterMover::FloorBelow(const Vec3& centre, SweepHit& hit) {
    return SweepDown(centre, 4 * kSkin, hit) && IsFloor(hit.normal);
}

void CharacterMover::ApplyWeight(const std::vector<MoveContact>& contacts) {
    for (const MoveContact& c : contacts) {
        if (!c.collider || !IsFloor(c.normal)) continue;
        Rigidbody* floor = c.collider->AttachedRigidbody();
        if (!floor || !floor->IsDynamic()) return;
        Rigidbody* own = body.Get();
        float m = own ? own->mass : 1;
        floor->AddForceAtPosition(PhysicsWorld::Current()->gravity * m, c.position);
        return;
    }
}

void CharacterMover::DriveStep(Rigidbody& rb, float dt) {
    if (!canMove || !IsActiveAndEnabled()) return;
    // A contestant whose controller did not move it since the last step (the line-up, where the
    // losers are pushed off their stands) is a loose body: nothing else would make it fall.
    bool loose = !movedSinceStep && !rb.isKinematic && rb.useGravity;
    movedSinceStep = false;
    Vec3 v = rb.Velocity();
    if (v == Vec3::Zero() && !rb.isPenetrated && !loose) return;
    if (!Prepare()) return;
    Vec3 start = CapsuleCentre();
    Vec3 centre = start;
    if (rb.isPenetrated) centre = Depenetrate(centre);
    SweepHit floor;
    if (loose && v == Vec3::Zero() && FloorBelow(centre, floor)) {
        // A body at rest settles to the skin, where its contact with the floor begins: one left
        // hovering within the probe's reach would touch it only once something else moved it, so
        // a contestant placed before the start would "step" on its tile at the start. The probe
        // that found the floor measured the gap (nothing has moved since).
        centre -= up * std::max(0.0f, floor.distance - kSkin);
        GetTransform().Translate(centre - start);
        SyncBody();
        return;
    }
    if (v != Vec3::Zero() || loose) {
        float speed = v.Length();
        if (speed > maxPushSpeed) v *= maxPushSpeed / speed;
        // The rising part of a push slows under the world's gravity and is spent at the top; the
        // fall belongs to the controller, unless no controller drives the contestant.
        Vec3 g = PhysicsWorld::Current()->gravity;
        if (loose) {
            v += g * dt;
        } else {
            float rising = std::max(0.0f, Dot(v, up));
            float risingAfter = std::max(0.0f, rising + Dot(g, up) * dt);
            v = ProjectOnPlane(v, up) + up * risingAfter;
        }
        if (rb.drag > 0) v *= std::exp(-rb.drag * dt);
        pushContacts.clear();
        pushing = true;
        centre = Slide(centre, v * dt, pushContacts, false, true);
        pushing = false;
        bool onFloor = false;
        for (const MoveContact& c : pushContacts) {
            float into = Dot(v, c.normal);
            if (into < 0) v -= c.normal * into;
            onFloor = onFloor || IsFloor(c.normal);
        }
        if (Dot(v, up) <= 1e-4f && (onFloor || FloorBelow(centre))) {
            Vec3 flat = ProjectOnPlane(v, up);
            float s = flat.Length();
            // A loose body only has the floor's friction against it, no legs that dig in.
            float braked = std::max(0.0f, s - (loose ? looseBrake : groundBrake) * dt);
            v = s > 0 ? flat * (braked / s) : Vec3::Zero();
        }
        if (v.SqrLength() < 0.05f * 0.05f) v = Vec3::Zero();
        rb.SetVelocity(v);
    }
    GetTransform().Translate(centre - start);
    SyncBody();
}

void CharacterMover::Register(ComponentRegistry& registry) {
    registry.Register<CharacterMover>("CharacterMover")
        .Field("maxFloorAngle", &CharacterMover::maxFloorAngle, Rules::Between(0, 90))
        .Field("stepHeight", &CharacterMover::stepHeight, Rules::NotNegative())
        .Field("maxPushSpeed", &CharacterMover::maxPushSpeed, Rules::NotNegative())
        .Field("groundBrake", &CharacterMover::groundBrake, Rules::NotNegative())
        .Field("canMove", &CharacterMover::canMove);
}

}  // namespace scramble
