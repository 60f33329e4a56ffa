/*
 * Shuttles a platform between two waypoints while turning it. One step is worked out per Update
 * and cached: whoever asks first, GetDisplacement or Update itself, computes it, and Update
 * applies that same step and clears the flag. A rider asking before Update therefore gets exactly
 * the movement the platform is about to make.
 */
#include "player/MovingPlatform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void MovingPlatform::Start() {
    Transform& t = GetTransform();
    // Both children are picked before either is moved out, since reparenting the first would shift
    // the second to index 0.
    if (!start && t.ChildCount() > 0) start = &t.GetChild(0)->Object();
    if (!end && t.ChildCount() > 1) end = &t.GetChild(1)->Object();
    // The waypoints must stay put while the platform moves: out to the platform's parent with them.
    for (SceneObject* w : {start.Get(), end.Get()})
        if (w && w->transform.Parent() == &t) w->transform.SetParent(t.Parent(), true);
}

Vec3 MovingPlatform::CurrentDestination() const {
    // A missing waypoint yields the platform's own position, so that leg has no length and the
    // direction flips back on the next Update.
    SceneObject* w = isMovingForward ? end.Get() : start.Get();
    return w ? w->transform.Position() : GetTransform().Position();
}

Vec3 MovingPlatform::UpDirection() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Up() : GetTransform().Up();
}

void MovingPlatform::UpdateDisplacement(float deltaTime) {
    Vec3 position = GetTransform().Position();
    deltaPosition = MoveTowards(position, CurrentDestination(), speed * deltaTime) - position;
    if (isRound) {
        float x = GetTransform().EulerAngles().x;
        // Here deltaRotation holds the whole new orientation, not an increment, which is why
        // Update assigns it directly instead of multiplying.
        deltaRotation = Quat::Euler(x + angularSpeed * deltaTime, 90, 90);
    } else {
        deltaRotation = Quat::AngleAxis(angularSpeed * deltaTime, UpDirection());
    }
    isDisplacementUpdated = true;
}

void MovingPlatform::GetDisplacement(Vec3& position, Quat& rotation) {
    if (!isDisplacementUpdated) UpdateDisplacement(GetEngine().GetTime().deltaTime);
    position = deltaPosition;
    rotation = deltaRotation;
}

void MovingPlatform::Update() {
    if (!isDisplacementUpdated) UpdateDisplacement(GetEngine().GetTime().deltaTime);
    Transform& t = GetTransform();
    Vec3 position = t.Position() + deltaPosition;
    Quat rotation = isRound ? deltaRotation : (deltaRotation * t.Rotation()).Normalized();
    t.SetPositionAndRotation(position, rotation);
    // Squared distance: the platform turns back once within 0.01 units of its destination, so
    // 0.005 away counts as arrived.
    if ((position - CurrentDestination()).SqrLength() < 0.0001f) isMovingForward = !isMovingForward;
    isDisplacementUpdated = false;
}

void MovingPlatform::Register(ComponentRegistry& registry) {
    registry.Register<MovingPlatform>("MovingPlatform")
        .Field("speed", &MovingPlatform::speed)
        .Field("isRound", &MovingPlatform::isRound)
        .Field("angularSpeed", &MovingPlatform::angularSpeed)
        .Field("start", &MovingPlatform::start)
        .Field("end", &MovingPlatform::end);
}

}  // namespace scramble
