/*
 * Gives a contestant that touches the pad one impulse; other bodies are ignored.
 */
#include "obstacles/JumpPushObject.h"

#include "obstacles/Contestants.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void JumpPushObject::OnCollisionEnter(const Collision& collision) {
    SceneObject& body = collision.BodyObject();
    if (!Contestants::IsContestant(body)) return;
    // With a level pad the sum is 10 up and 10 forward, about 14.1 in all at 45 degrees; pitching
    // the pad changes both.
    if (Rigidbody* rigidbody = Contestants::BodyOf(body))
        rigidbody->AddForce((Vec3::Up() + GetTransform().Forward()) * kImpulse, ForceMode::Impulse);
}

void JumpPushObject::Register(ComponentRegistry& r) {
    r.Register<JumpPushObject>("JumpPushObject");
}

}  // namespace scramble
