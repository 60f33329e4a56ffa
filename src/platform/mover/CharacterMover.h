#pragma once
// The character mover: a capsule that moves by collide-and-slide on Bullet convex sweeps, climbs
// steps, refuses steep slopes when asked, and carries the contestant's rigid body.
//
// Who owns a contestant's position. A contestant is a CapsuleCollider, this mover and a Rigidbody.
// The mover owns the position in every frame: the controller's Move (or a navigation agent's, with a
// horizontal displacement) is the only thing that walks, jumps and falls, so running, jumping and
// riding platforms are exactly what the controller computes, with no solver fighting it. The
// Rigidbody is handed to the mover as its driver: the physics world keeps it as a kinematic sensor
// without contact response, so it still reports every trigger and contact (checkpoints, tiles,
// see-saws, bumpers) but never blocks or shoves dynamic bodies, and its velocity is a push velocity.
// Bombs, hammers, bumpers and pads add to that velocity through the ordinary Rigidbody calls (force,
// impulse, explosion; the mass divides as usual), and before every physics step the mover spends it
// with the same collide-and-slide: the push carries the contestant up and away while the
// controller's own input and gravity keep acting, so a thrown contestant can still steer a little.
// Gravity: the controller's vertical speed is the only fall; the world's gravity only brakes the
// upward part of a push, which never turns into a downward one, so the two never add up on the way
// down. Landing: once the push no longer rises and the mover stands on a floor, ground friction
// (groundBrake) takes the rest within a fraction of a second and the controller has full control
// again; walls and ceilings take the part of the push that runs into them. A push is capped at
// maxPushSpeed, so a point-blank blast throws hard but stays on the course. Respawn: setting the
// transform teleports (the body follows without picking up a velocity from the jump) and setting the
// body's velocity to zero drops any push; while canMove is false neither Move nor the push moves the
// contestant at all. Dynamic floors feel the contestant's weight (mass x gravity at the contact), so
// see-saws tilt under it; surfaces that move into the capsule are pushed out of at the next move.
#include <memory>
#include <vector>

#include "platform/mover/MoveContact.h"
#include "platform/physics/Rigidbody.h"

class btCapsuleShape;
class btSphereShape;
class btCollisionObject;
class btVector3;

namespace scramble {

class CapsuleCollider;
struct NearbyObjects;

class CharacterMover : public Component, public RigidbodyDriver {
public:
    /// Gap kept between the capsule and what it touches; below the physics contact offset, so that a
    /// resting contestant is still in contact with its floor.
    static constexpr float kSkin = 0.01f;

    // Authored.
    /// Steepest walkable surface, in degrees from level. [Limit: 0..89]
    float maxFloorAngle = 45;
    /// Tallest ledge climbed without jumping, world units.
    float stepHeight = 0.35f;
    /// Fastest push a force can give the contestant, units per second.
    float maxPushSpeed = 20;
    /// How fast a push dies out once the contestant stands on a floor, units per second squared.
    float groundBrake = 25;
    /// How fast a push dies out on a floor while no controller drives the contestant (a loose body
    /// sliding on its friction), units per second squared.
    float looseBrake = 6;

    // Switches.
    /// While false, Move does nothing at all (no motion, contacts left as they were) and pushes wait.
    bool canMove = true;
    /// Set every frame by the controller: false makes steep surfaces act as walls.
    bool canClimbSteepSlopes = true;
    /// Set every frame by the controller: whether ledges up to stepHeight are climbed.
    bool canClimbSteps = true;

    CharacterMover();
    ~CharacterMover() override;
    void Awake() override;
    void OnEnable() override;

    /// Moves the capsule by `displacement` (world units) with collide-and-slide, clears `contacts`
    /// and fills it with the surfaces met. Nothing happens while canMove is false.
    void Move(const Vec3& displacement, std::vector<MoveContact>& contacts);

    /// Whether a surface with this normal is walkable.
    bool IsFloor(const Vec3& normal) const;
    /// The capsule's centre in the world.
    Vec3 CapsuleCentre() const;

    struct SweepHit {
        float distance = 0;
        Vec3 point, normal;
        Collider* collider = nullptr;
    };
    /// Sweeps the capsule from `centre` along `delta`; false when it meets nothing solid.
    bool Sweep(const Vec3& centre, const Vec3& delta, SweepHit& hit);
    /// The same as Sweep, cheaper: boxes, capsules and spheres (the course's blocks, the other
    /// contestants, the parts of obstacles made of those) are answered from their shapes where that
    /// is sure (a face or a side met clearly, or clearly missed), the distance, point and normal
    /// exact rather than Bullet's estimates (within a few thousandths of them), and only the rest is
    /// swept; two answers too close to tell apart are swept as ever. The sweeps of Move and of a push.
    bool SlideSweep(const Vec3& centre, const Vec3& delta, SweepHit& hit);
    /// The same as Sweep(centre, -up x distance, hit), cheaper: the probe for ground.
    bool SweepDown(const Vec3& centre, float distance, SweepHit& hit);
    /// SweepDown, cheaper still, answered from the shapes as SlideSweep answers them: the ground
    /// probe and the drop at the end of a move. Anything less clear (a touch at an edge, a start
    /// inside, a face at the floor angle, other shapes) is swept as ever.
    bool ProbeGround(const Vec3& centre, float distance, SweepHit& hit);

    void DriveStep(Rigidbody& body, float dt) override;
    /// Brings the rigid body's collision pose up to the transform at once (Move and the push do
    /// this themselves); for whoever moves the contestant otherwise within a frame, such as a
    /// platform's carry, so that contestants moving after it sweep against where it is.
    void SyncBody();

    static void Register(ComponentRegistry& registry);

    /// Brings the sweep capsule up to date with the collider and the world; false without a capsule
    /// collider or a physics world, when sweeps find nothing.
    bool Prepare();

private:
    Vec3 Slide(Vec3 centre, Vec3 displacement, std::vector<MoveContact>& contacts, bool steps,
               bool steepSlopes);
    void StepOut(Vec3& centre, const Vec3& normal, float gap);
    bool TryStep(Vec3& centre, const Vec3& horizontal, std::vector<MoveContact>& contacts);
    Vec3 Drop(Vec3 centre, float distance, std::vector<MoveContact>& contacts);
    Vec3 Depenetrate(Vec3 centre);
    /// SweepDown, or with fromShapes ProbeGround.
    bool Down(const Vec3& centre, float distance, SweepHit& hit, bool fromShapes);
    bool FloorBelow(const Vec3& centre);
    bool FloorBelow(const Vec3& centre, SweepHit& hit);
    /// Sweep, or with fromShapes SlideSweep.
    bool Cast(const Vec3& centre, const Vec3& delta, SweepHit& hit, bool fromShapes);
    /// The least rise (the up part of a unit normal) of a floor.
    float FloorRise() const;
    bool RayNormal(const Vec3& origin, const Vec3& direction, float length, Vec3& normal);
    void Attach();
    void ApplyWeight(const std::vector<MoveContact>& contacts);

    Ref<Rigidbody> body;
    Ref<CapsuleCollider> capsule;
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btSphereShape> probe;  // the capsule's lower cap, for SweepDown
    float shapeRadius = 0, shapeHeight = 0;
    Vec3 up = Vec3::Up();
    std::vector<MoveContact> pushContacts;
    bool movedSinceStep = false;  // a controller moved it since the last physics step
    bool pushing = false;         // spending a push: its sweeps pass moving dynamic bodies
    std::vector<const btCollisionObject*> candidates;  // a sweep's objects within reach
    std::vector<const btCollisionObject*> others;      // those of them left to Bullet's narrow phase
    // Down's last answers. A contestant standing still (at rest before the start, an idle player,
    // a bot waiting) asks the same probes every frame and step; with the same objects within
    // reach, each where it was, the narrow phase would find what it found then, so that is the
    // answer. Moving ones hardly ever ask a sideways sweep twice: Sweep asks anew.
    struct Memo;
    std::vector<Memo> memos;
    size_t nextMemo = 0;
    /// A probe's question: its start, up, length, radius, floor angle and kind.
    static constexpr int kQuestion = 10;
    /// Whether the question (`asked`, and the objects in `candidates`) was answered before in a
    /// world of the same PhysicsWorld::BuildStamp; then `found` and `hit` are that answer.
    /// Otherwise the answer goes to Remember.
    bool Recall(uint64_t stamp, const float (&asked)[kQuestion], bool& found, SweepHit& hit);
    void Remember(bool found, const SweepHit& hit);
    // During Move: the broadphase leaves around its sweeps, gathered once, their box, and the
    // shapes of their objects as the sweeps come to look at them.
    std::unique_ptr<NearbyObjects> nearby;
    bool hasNearby = false;
    // The ground probe before a move (the controller's, as its frame begins) gathers around it as
    // far as the last move reached, and the move takes that over if nothing in the broadphase has
    // changed since (NearbyObjects::TreeState). 0: the last move went nowhere, the probe only walks.
    float lookAhead = 0;
    bool gatheredAhead = false;  // `nearby` holds such a gathering
    /// Gathers `nearby` within lo-hi.
    void Gather(const btVector3& lo, const btVector3& hi);
};

}  // namespace scramble
