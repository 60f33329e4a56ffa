#pragma once
// Placement of a scene object in the parent/child hierarchy. Local values are stored; world values
// are derived through the parents on every read, which keeps re-parenting and tweens exact.
//
// Every change of local values or parent takes a new number from the scene's counter, so that
// whoever keeps something derived from a world placement (the physics world keeps the pose of
// every static collider) can tell that it still holds without deriving it again.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"

namespace scramble {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner; }

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p) {
        localPosition = p;
        Touch();
    }

    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) {
        localRotation = q;
        Touch();
    }
    /// World Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);

    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s) {
        localScale = s;
        Touch();
    }
    /// Product of the scales up the hierarchy (rotation ignored), as areas read their size.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }

    /// Moves by a world-space offset.
    void Translate(const Vec3& world) { SetPosition(Position() + world); }
    /// Turns by `degrees` about a world-space axis through the object's own position.
    void RotateAround(const Vec3& axis, float degrees);

    Transform* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    /// Child by index in creation order. [Limit: index < ChildCount()]
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& Children() const { return children; }
    /// Direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    /// Re-parents. With worldPositionStays the world placement is kept; otherwise the local values are
    /// kept and the world placement follows the new parent. nullptr makes the object a root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;
    /// Index among the parent's children (or among the scene's roots).
    size_t SiblingIndex() const;

    /// Whether this transform or one of its parents has changed (local values or parent) since
    /// the scene's counter stood at `stamp` (Scene::TransformStamp): while not, every world value
    /// read then is still the same, bit for bit.
    bool ChangedSince(uint64_t stamp) const;

private:
    friend class Scene;
    friend class SceneObject;
    void Touch();

    SceneObject* owner;
    uint64_t stamp = 0;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale = Vec3::One();
};

}  // namespace scramble
