/*
 * Start launches an endless sequence: a first delay, then a shot and a random wait, over and over.
 * Each shot instantiates the template behind the cannon and, when isShoot is set, pushes its rigid
 * body along the cannon's facing.
 */
#include "obstacles/CannonObject.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Sequence.h"

namespace scramble {

namespace {
constexpr int kMinInterval = 10;
constexpr int kMaxInterval = 16;
}  // namespace

void CannonObject::Start() {
    StartSequence(Firing());
}

Sequence CannonObject::Firing() {
    co_await Seconds(kFirstShotDelay);
    for (;;) {
        Fire();
        // The whole-number range leaves out its upper end; the added one makes 16 seconds
        // possible.
        co_await Seconds(float(GetEngine().GetRandom().Range(kMinInterval, kMaxInterval + 1)));
    }
}

SceneObject* CannonObject::Fire() {
    // Without a template nothing appears, but the sequence keeps waiting and trying.
    if (!projectileTemplate.IsSet()) return nullptr;
    Engine& engine = GetEngine();
    Vec3 forward = GetTransform().Forward();
    SceneObject& projectile = engine.Templates().Instantiate(projectileTemplate);
    projectile.transform.SetPositionAndRotation(GetTransform().Position() - forward * kSpawnBehind,
                                                Quat::Identity());
    // Under the cannon's parent, so that it goes with the stage.
    projectile.transform.SetParent(GetTransform().Parent(), true);
    // The body may sit on a child of the projectile; with none found, the projectile is only
    // released.
    if (isShoot)
        if (auto* body = projectile.GetComponentInChildren<Rigidbody>())
            body->AddForce(forward * kShootForce, ForceMode::Force);
    return &projectile;
}

void CannonObject::Register(ComponentRegistry& r) {
    r.Register<CannonObject>("CannonObject")
        .Field("projectileTemplate", &CannonObject::projectileTemplate)
        .Field("isShoot", &CannonObject::isShoot);
}

}  // namespace scramble
