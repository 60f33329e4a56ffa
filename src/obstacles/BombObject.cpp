#include "obstacles/BombObject.h"

#include "platform/scene/FieldRules.h"

#include <vector>

#include "obstacles/Contestants.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

void BombObject::OnTriggerEnter(Collider& other) {
    Arm(other.Object());
}

void BombObject::OnCollisionEnter(const Collision& collision) {
    Arm(collision.BodyObject());
}

void BombObject::Arm(const SceneObject& toucher) {
    if (hasExploded || !Contestants::IsContestant(toucher)) return;
    hasExploded = true;
    // Unbound: the round end's cancel-all is what stops a pending blast. The stage, and this bomb with
    // it, may be destroyed within the second; then there is nothing left to blow up.
    Ref<BombObject> self(this);
    GetEngine().GetTweens().DelayedCall(kFuseSeconds, [self] {
        if (BombObject* bomb = self.Get()) bomb->Detonate();
    });
}

void BombObject::Detonate() {
    Engine& engine = GetEngine();
    Vec3 position = GetTransform().Position();
    if (explosionTemplate.IsSet()) {
        SceneObject& effect = engine.Templates().Instantiate(explosionTemplate);
        effect.transform.SetPositionAndRotation(position, Quat::Identity());
        engine.GetScene().Destroy(effect, kEffectSeconds);
    }
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        std::vector<Collider*> hits;
        world->OverlapSphere(position, bombRadius, hits);
        // Once per tagged collider: a contestant with two colliders in range is pushed twice.
        for (Collider* hit : hits) {
            if (!Contestants::IsContestant(hit->Object())) continue;
            if (auto* body = hit->Object().GetComponent<Rigidbody>())
                body->AddExplosionForce(bombForce, position + Vec3::Up(), bombRadius, kUpwardLift,
                                        ForceMode::Impulse);
        }
    }
    Object().SetActive(false);
}

void BombObject::Register(ComponentRegistry& r) {
    r.Register<BombObject>("BombObject")
        .Field("bombRadius", &BombObject::bombRadius, Rules::Positive())
        .Field("bombForce", &BombObject::bombForce, Rules::NotNegative())
        .Field("explosionTemplate", &BombObject::explosionTemplate);
}

}  // namespace scramble
