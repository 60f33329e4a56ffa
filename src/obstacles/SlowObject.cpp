#include "obstacles/SlowObject.h"

#include "obstacles/Contestants.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneObject.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

void SlowObject::SetSpeed(SceneObject& contestant, float speed) {
    if (auto* controller = contestant.GetComponentInParent<SimpleCharacterController>())
        controller->moveSpeed = speed;
    if (auto* agent = contestant.GetComponentInParent<NavAgent>()) agent->speed = speed;
}

// Slowed in every physics step of the contact, the first included: a contestant that leaves one
// sticky patch while still on another is slowed again at the next step.
void SlowObject::OnCollisionEnter(const Collision& collision) {
    OnCollisionStay(collision);
}

void SlowObject::OnCollisionStay(const Collision& collision) {
    if (Contestants::IsContestant(collision.Object())) SetSpeed(collision.Object(), kSlowSpeed);
}

void SlowObject::OnCollisionExit(const Collision& collision) {
    if (Contestants::IsContestant(collision.Object())) SetSpeed(collision.Object(), kRestoredSpeed);
}

void SlowObject::Register(ComponentRegistry& r) {
    r.Register<SlowObject>("SlowObject");
}

}  // namespace scramble
