/*
 * Derives world placement by recursing through the parents over stored local position, rotation
 * and scale, and converts world values back to local ones when they are written. Each write here
 * ends in Touch, which takes the scene's next number for this transform alone. Descendants are not
 * stamped, so ChangedSince climbs the parent chain to notice a moved ancestor.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

// Divides per axis and gives 0 where the scale is 0, so no infinity or NaN arises there: (4, 3, 1)
// by (2, 0, 1) gives (2, 0, 1).
static Vec3 SafeInvScale(const Vec3& v, const Vec3& s) {
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 q = localPosition + localRotation * Scale(localScale, local);
    return parent ? parent->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, outermost parent first. Under an unrotated root at x =
// 10 with scale 2, world x = 14 becomes 2.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 q = parent ? parent->InverseTransformPoint(world) : world;
    return SafeInvScale(localRotation.Inverse() * (q - localPosition), localScale);
}

Vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent ? (parent->Rotation().Inverse() * world).Normalized() : world;
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    return parent ? Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::RotateAround(const Vec3& axis, float degrees) {
    SetRotation((Quat::AngleAxis(degrees, axis) * Rotation()).Normalized());
}

void Transform::Touch() {
    stamp = owner->GetScene().NextTransformStamp();
}

bool Transform::ChangedSince(uint64_t seen) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t->stamp > seen) return true;
    return false;
}

Transform* Transform::GetChild(size_t index) const {
    assert(index < children.size() && "GetChild: index out of range; check ChildCount() first");
    return index < children.size() ? children[index] : nullptr;
}

// An empty path returns this transform itself. Among siblings with the same name the first in
// child order wins.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children)
            if (c->owner->name == name) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    const auto& list = parent ? parent->children : owner->GetScene().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return size_t(it - list.begin());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    assert((!newParent || !newParent->IsChildOf(*this)) &&
           "SetParent: an object cannot become its own descendant");
    // Repeats the assert's check for builds that compile it out; a cycle would make the parent
    // walks endless. IsChildOf counts the transform itself, so self-parenting is refused too.
    if (newParent && newParent->IsChildOf(*this)) return;
    // World values must be read before Reparent, because afterwards they would derive through the
    // new parent.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    bool wasActive = owner->ActiveInHierarchy();
    owner->GetScene().Reparent(*this, newParent);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of scale 2 gives local 3.
        localScale = parent ? SafeInvScale(ws, parent->LossyScale()) : ws;
    }
    // Stamps the scale written directly above, and the change of parent when no setter ran.
    Touch();
    owner->OnParentActivationChanged(wasActive);
}

}  // namespace scramble
