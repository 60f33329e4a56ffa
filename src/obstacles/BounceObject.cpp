/*
 * Each collision with a contestant draws a random strength and applies it as an explosion force
 * centred on the first contact point, which drives the body away from there.
 */
#include "obstacles/BounceObject.h"

#include "obstacles/Contestants.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void BounceObject::OnCollisionEnter(const Collision& collision) {
    SceneObject& body = collision.BodyObject();
    if (!Contestants::IsContestant(body)) return;
    Rigidbody* rigidbody = Contestants::BodyOf(body);
    // The whole-number range leaves out its upper end, so Range(500, 900) yields 500 to 899.
    lastStrength = GetEngine().GetRandom().Range(kMinStrength, kMaxStrength + 1);
    if (!rigidbody || collision.contacts.empty()) return;
    rigidbody->AddExplosionForce(float(lastStrength), collision.contacts[0].point, kRadius, 0,
                                 ForceMode::Force);
}

void BounceObject::Register(ComponentRegistry& r) {
    r.Register<BounceObject>("BounceObject");
}

}  // namespace scramble
