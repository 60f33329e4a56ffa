#pragma once
// A rigid body: the colliders on its object and on descendants without a body of their own move
// with it. Three ways to move:
// - dynamic: the simulation owns the pose and writes it back to the transform after each step;
//   setting the transform from outside (a respawn, a tween levelling a see-saw) teleports the body
//   and keeps its velocity;
// - kinematic (isKinematic): the body follows its transform, or MovePosition/MoveRotation, and
//   pushes dynamic bodies with the velocity of that motion (moving platforms, swinging hammers);
// - driven: a RigidbodyDriver (the character mover) owns the pose. The simulation then treats the
//   body as a kinematic sensor without contact response, and the body's velocity is a push velocity
//   that forces add to and the driver spends. See CharacterMover.h for why.
#include <memory>

#include "platform/math/Quat.h"
#include "platform/scene/ComponentRegistry.h"

class btRigidBody;
class btCompoundShape;
class btMotionState;

namespace scramble {

class Collider;
class PhysicsWorld;
class Rigidbody;

enum class ForceMode {
    /// A force in newtons, applied for one physics step (scaled by mass and step length).
    Force,
    /// An instant change of momentum (mass x velocity).
    Impulse,
    /// An instant change of velocity, whatever the mass.
    VelocityChange,
};

enum class CollisionDetectionMode { Discrete, Continuous };

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::pair<CollisionDetectionMode, const char*> values[] = {
        {CollisionDetectionMode::Discrete, "Discrete"}, {CollisionDetectionMode::Continuous, "Continuous"}};
};

/// Takes over the pose of a body and spends its push velocity, once per physics step.
class RigidbodyDriver {
public:
    virtual ~RigidbodyDriver() = default;
    /// Called before each physics step with the step length in seconds.
    virtual void DriveStep(Rigidbody& body, float dt) = 0;
};

class Rigidbody : public Component {
public:
    // Authored.
    /// Kilograms. [Limit: > 0]
    float mass = 1;
    /// Linear damping per second: 0 none; the speed falls by e^-drag each second.
    float drag = 0;
    /// Angular damping per second, as `drag`.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Follows the transform instead of being simulated.
    bool isKinematic = false;
    /// Continuous sweeps against tunnelling for fast bodies.
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    /// No rotation from contacts or forces (contestants, sliding blocks).
    bool freezeRotation = false;

    Rigidbody();
    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    /// World velocity in units per second (for a driven body: its push velocity).
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    /// Degrees per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& degreesPerSecond);

    /// Applies `force` at the centre of mass. Ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Applies `force` at a world point (adds a turn for dynamic bodies).
    void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
    /// A blast: pushes the body away from `centre` with `strength` x (1 - distance / radius), zero at
    /// and beyond the radius. The direction is taken from a centre lowered by `upwardsModifier`, so
    /// that the body is thrown upwards as well. Distance and direction are measured from the true
    /// centre to the body's MassCentre.
    void AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// The middle of the body's solid colliders in the world (its position before it joins the
    /// world or without colliders).
    Vec3 MassCentre() const;

    /// Kinematic bodies: where to be after the next physics step (the transform follows then).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    /// Hands the body's pose to a driver (nullptr gives it back to the simulation).
    void SetDriver(RigidbodyDriver* driver);
    RigidbodyDriver* Driver() const { return driver; }
    bool IsDriven() const { return driver != nullptr; }
    /// Simulated by the physics step (neither kinematic nor driven).
    bool IsDynamic() const { return !isKinematic && !driver; }

    /// Set by a physics step in which something overlapped the body deeper than the world's slop;
    /// a driver clears it once it has pushed the body out.
    bool isPenetrated = false;

    /// Bullet-facing; for the physics modules. nullptr until the body joins the world.
    btRigidBody* BulletBody() const { return body.get(); }

    static void Register(ComponentRegistry& registry);

private:
    friend class PhysicsWorld;
    void Impulse(const Vec3& impulse, const Vec3* point);

    PhysicsWorld* world = nullptr;
    RigidbodyDriver* driver = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> parts;  // solid colliders by child index
    bool builtDriven = false;      // the Bullet body was built for a driver (a contestant)
    // What the Bullet body was last configured with, to notice authored fields changed at run time.
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1;
    int appliedMode = -1;  // 0 dynamic, 1 kinematic, 2 driven
    bool appliedGravity = true, appliedFreeze = false;
    CollisionDetectionMode appliedDetection = CollisionDetectionMode::Discrete;
    // Pose written to the transform after the last step; a different pose means someone moved it.
    Vec3 writtenPosition{};
    Quat writtenRotation{};
    bool hasMoveTarget = false;
    Vec3 targetPosition{};
    Quat targetRotation{};
    Vec3 pushVelocity{};
    // Velocity set before the body joined the world.
    Vec3 pendingVelocity{}, pendingAngular{};
};

}  // namespace scramble
