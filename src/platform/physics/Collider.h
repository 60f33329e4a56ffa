#pragma once
// Colliders: the shapes the physics world collides with. A collider under a Rigidbody (on the same
// object or on a descendant without a body of its own) is part of that body; any other collider is
// static and follows its object's transform. Every shape scales with its object's world scale.
// A trigger collider has no contact response and reports OnTriggerEnter/Exit instead of contacts.
//
// A collider takes part in the world while its object is active and it is enabled. Leaving (disable,
// deactivate, destroy) ends its contacts and trigger overlaps at once, with exit events to the other
// side, so that lists of who stands on what never keep stale entries.
#include <cstdint>
#include <memory>

#include "platform/math/Quat.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace scramble {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    // Authored.
    /// No contact response: the collider only reports trigger enter/exit.
    bool isTrigger = false;
    /// Offset of the shape's centre in the object's local space (scaled with the object).
    Vec3 center{};

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The body this collider is part of; nullptr for a static collider or before the first step.
    Rigidbody* AttachedRigidbody() const { return body; }
    /// A stable number in creation order; orders events so that runs repeat bit for bit.
    uint32_t Id() const { return id; }
    /// Rebuilds the shape from the authored values (call after changing size, radius...).
    void Refresh();

    /// The shape in world units for the given world scale. Bullet-facing; for the physics modules.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    /// Whether a body may carry this shape as a moving part (triangle meshes may not).
    virtual bool CanMove() const { return true; }

protected:
    Collider();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    uint32_t id;
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    int childIndex = 0;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{0, 0, 0};
    bool shapeTrigger = false;
    // A collision object of its own: static colliders and triggers (also those on bodies).
    std::unique_ptr<btCollisionObject> object;
    Vec3 lastPosition{};
    Quat lastRotation{};
    // The scene's transform stamp when lastPosition/lastRotation were derived, and when the last
    // rebuild looked up the shape's scale and owning body (with the world's body count then).
    uint64_t poseStamp = 0;
    uint64_t placeStamp = 0;
    uint64_t placeBodies = 0;
    bool shapeDirty = true;
};

}  // namespace scramble
