#pragma once
// The physics world of a run: Bullet's discrete dynamics world behind the operations the game uses.
//
// Each fixed step: bodies handed to a driver move first (the character mover spends push
// velocities), kinematic bodies and static colliders pick up their transforms, the world steps,
// dynamic bodies write their poses back, and then trigger and contact events are dispatched.
//
// Events come from the dispatcher's contact manifolds, not from ghost objects (whose overlap lists
// compare bounding boxes only): a pair of colliders is in contact while some manifold point between
// them is closer than kContactOffset. A contestant's contact, once begun, lasts while the gap stays
// within kContactKeep (see there). Pairs are compared with the previous step's in collider-id
// order, so the order of events, and with it the whole run, repeats bit for bit. Handlers receive
// events in that order; a handler may deactivate or destroy anything: the dispatch walks a stable
// list and skips colliders and components that have gone meanwhile. A collider that leaves the world
// ends its pairs at once with exit events to whoever is still there.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"

class btDiscreteDynamicsWorld;
class btCollisionWorld;
class btCollisionObject;

namespace scramble {

class Collider;
class Rigidbody;
class HingeJoint;
class Component;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    /// Distance from the ray origin, world units.
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld : public EngineSystem {
public:
    /// Surfaces closer than this count as touching (contacts and triggers). World units.
    static constexpr float kContactOffset = 0.02f;
    /// A contestant's contact, begun within kContactOffset, ends only once the gap grows beyond
    /// this (or the pair is gone). A mover keeps its capsule a skin off what it touches, and from
    /// step to step its slides, ground clamp and pushes, and the platform it rides, open the gap by
    /// a few hundredths (a rider whose platform turns back at 2.6 units per second is carried one
    /// frame too far, 0.1 minus the skin): without the margin such a contestant would end and
    /// begin the contact again, and every obstacle that acts once per begin would act again.
    static constexpr float kContactKeep = 0.1f;
    /// Overlaps deeper than this mark a driven body as pushed into (Rigidbody::isPenetrated).
    static constexpr float kPenetrationSlop = 0.005f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics world of the current engine, or nullptr when none was added.
    static PhysicsWorld* Current();

    // Authored.
    /// Gravity in units per second squared.
    Vec3 gravity{0, -9.81f, 0};
    /// Whether the engine's fixed step simulates; off, something else (PhysicsSimulationUpdater)
    /// calls Simulate.
    bool autoSimulation = true;

    void FixedStep(float dt) override;
    /// One step of `dt` seconds with its events. [Limit: dt > 0]
    void Simulate(float dt);

    /// Every collider (triggers included) overlapping the sphere, on all layers, in collider-id order.
    void OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out);
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius);
    /// The nearest solid (non-trigger) collider along the ray within maxDistance.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = ~0u);

    /// The nearest hit of a sphere of `radius` swept along the ray within maxDistance, against
    /// course geometry only: static, kinematic and dynamic colliders stop it; triggers and driven
    /// bodies (the contestants) never do. hit.distance is how far the centre got before touching.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit);
    /// Bullet-facing, for the mover: the collision world for convex sweeps.
    btCollisionWorld& BulletWorld();
    /// The collider of a Bullet object's hit (childIndex: compound child from the hit's shape info).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    /// Whether a Bullet object stops motion: solid colliders and bodies, contestants included;
    /// triggers never do.
    static bool IsSolid(const btCollisionObject* object);
    /// Brings pending additions and removals into the world (queries do this themselves).
    void Sync();
    /// Bullet-facing, for drivers: puts a driven body's Bullet pose where its transform is now, so
    /// that the sweeps of contestants moving later in the same frame meet it there and not where
    /// the last step left it (two contestants moving into each other would overlap otherwise).
    void SyncDriven(Rigidbody& body);

    /// Number of collider pairs touching after the last step (for tests and benchmarks).
    size_t PairCount() const { return pairs.size(); }
    /// Grows at every rebuild of the Bullet objects and is 0 while one is pending: two queries
    /// that see the same stamp see the same shapes, owners and collision flags.
    uint64_t BuildStamp() const { return dirty ? 0 : builds; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    struct Bullet;
    struct Pair {
        uint32_t idA, idB;
        Ref<Collider> a, b;
        bool trigger;
    };
    struct Found {
        uint32_t idA, idB;
        Collider* a;
        Collider* b;
        uint32_t firstContact, contactCount;
    };
    enum class Event : uint8_t { Enter, Stay, Exit };

    void AddCollider(Collider& c);
    /// tellOthers: false while the scene is torn down, when nobody should hear of it any more.
    void RemoveCollider(Collider& c, bool tellOthers = true);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    Rigidbody* BodyFor(const Collider& c) const;
    void Rebuild();
    void BuildBody(Rigidbody& b);
    void DropBody(Rigidbody& b);
    void ConfigureBody(Rigidbody& b);
    void BuildStandalone(Collider& c);
    void DropStandalone(Collider& c);
    void BuildJoint(HingeJoint& j);
    void DropJoint(HingeJoint& j);
    void SyncIn(float dt);
    void SyncOut();
    void FindPairs();
    /// Whether colliders idA < idB were in contact (not a trigger overlap) after the last step.
    bool WasTouching(uint32_t idA, uint32_t idB) const;
    void DispatchEvents();
    void Dispatch(Event e, bool trigger, Collider& self, Collider& other,
                  std::span<const ContactPoint> contacts);
    void EndPairsOf(Collider& c);
    void CollectReceivers(Collider& c, uint32_t hook, std::vector<Ref<Component>>& out) const;

    std::unique_ptr<Bullet> bt;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> joints;
    bool dirty = false;
    bool stepping = false;
    // Grows whenever a body joins or leaves: which body a collider belongs to can change then
    // even though no transform did.
    uint64_t bodyChanges = 1;
    uint64_t builds = 1;  // rebuilds so far, for BuildStamp

    // Reused every step so that a frame allocates nothing once warmed up.
    std::vector<Pair> pairs;
    std::vector<Pair> nextPairs;
    std::vector<Rigidbody*> owners;                // Rebuild's body of each collider, in collider order
    std::vector<std::vector<Collider*>> gathered;  // Rebuild's colliders of each body, in body order
    std::vector<std::pair<Rigidbody*, size_t>> bodyIndex;  // Rebuild's bodies by address
    std::vector<Found> found;
    std::vector<ContactPoint> contactsA;         // normals towards collider a
    std::vector<ContactPoint> contactsB;         // the same, towards collider b
    std::vector<ContactPoint> mergedA, mergedB;  // contiguous per pair, in pair order
    struct Run {
        uint32_t first, count;
    };
    std::vector<Run> runs;
    Vec3 appliedGravity{0, 0, 0};
    struct Pending {
        Event event;
        bool trigger;
        Ref<Collider> a, b;
        uint32_t firstContact, contactCount;
    };
    std::vector<Pending> pending;
    // A deque: nested dispatches (exits sent from inside a handler) add levels without moving ours.
    std::deque<std::vector<Ref<Component>>> receiverStack;
    int dispatchDepth = 0;
};

}  // namespace scramble
