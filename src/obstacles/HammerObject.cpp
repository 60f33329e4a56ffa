/*
 * Turns a contestant's contact with the hammer into one explosion impulse, centred one unit above
 * the hammer's position.
 */
#include "obstacles/HammerObject.h"

#include "obstacles/Contestants.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void HammerObject::OnCollisionEnter(const Collision& collision) {
    if (!Contestants::IsContestant(collision.Object())) return;
    // The collision may carry no rigidbody, so the struck object's own is tried next; with neither
    // there is nothing to throw.
    Rigidbody* body =
        collision.rigidbody ? collision.rigidbody : collision.Object().GetComponent<Rigidbody>();
    if (!body) return;
    body->AddExplosionForce(kStrength, GetTransform().Position() + Vec3::Up(), kRadius, kUpwardLift,
                            ForceMode::Impulse);
}

void HammerObject::Register(ComponentRegistry& r) {
    r.Register<HammerObject>("HammerObject");
}

}  // namespace scramble
