#include "player/CheckpointObject.h"

#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerObject.h"
#include "services/AudioManager.h"
#include "shell/Constants.h"

namespace scramble {

namespace {
bool HasStarted() {
    StageManager* stages = StageManager::Instance();
    return stages && stages->hasStarted;
}

void SetCanMove(SceneObject& contestant, bool value) {
    if (auto* mover = contestant.GetComponent<CharacterMover>()) mover->canMove = value;
}

void ShowBody(const Ref<SceneObject>& body, bool visible) {
    if (SceneObject* b = body.Get()) b->SetActive(visible);
}
}  // namespace

void CheckpointObject::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    if (entering.CompareTag(Constants::PlayerTag)) {
        if (auto* player = entering.GetComponentInParent<PlayerObject>()) player->Checkpoint(*this);
    } else if (entering.CompareTag(Constants::EnemyTag)) {
        if (auto* bot = entering.GetComponentInParent<EnemyObject>()) bot->Checkpoint(*this);
    }
}

Vec3 CheckpointObject::RandomSpawnPoint() {
    Random& random = GetEngine().GetRandom();
    Vec3 centre = GetTransform().Position();
    Vec3 scale = GetTransform().LossyScale();
    // x is drawn before z: a seeded run depends on the order of the draws.
    float dx = random.Range(-0.5f * scale.x, 0.5f * scale.x);
    float dz = random.Range(-0.5f * scale.z, 0.5f * scale.z);
    // Always at height 1, whatever the checkpoint's own height: courses keep their checkpoint floors
    // just below it.
    return {centre.x + dx, 1.0f, centre.z + dz};
}

void CheckpointObject::Respawn(PlayerObject& player) {
    SceneObject& avatar = player.Object();
    if (HasStarted())
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayFallClip();
    ShowBody(player.currentBody, false);
    SetCanMove(avatar, false);
    avatar.transform.SetPosition(RandomSpawnPoint());

    // Both steps are delayed calls bound to the avatar, so the round end's cancel-all stops a respawn
    // in progress together with everything else that was pending.
    Tweens& tweens = GetEngine().GetTweens();
    Ref<PlayerObject> who = &player;
    tweens.DelayedCall(
        0.25f,
        [who] {
            PlayerObject* p = who.Get();
            if (!p) return;
            AudioManager* audio = AudioManager::Instance();
            if (HasStarted() && audio) audio->PlayRespawnClip();
            float wait = audio ? audio->respawnClip.Length() / 2 : 0;
            p->GetEngine().GetTweens().DelayedCall(
                wait,
                [who] {
                    PlayerObject* q = who.Get();
                    if (!q) return;
                    ShowBody(q->currentBody, true);
                    if (q->rigidbody) q->rigidbody->SetVelocity({});
                    SetCanMove(q->Object(), true);
                },
                &p->Object());
        },
        &avatar);
}

void CheckpointObject::Respawn(EnemyObject& bot) {
    SceneObject& body = bot.Object();
    ShowBody(bot.currentBody, false);
    SetCanMove(body, false);
    body.transform.SetPosition(RandomSpawnPoint());
    Ref<EnemyObject> who = &bot;
    // A bot placed before the stage begins shows up almost at once; one that fell mid-stage sits out
    // half a second. Bound to the bot, so a bot destroyed meanwhile takes the call with it.
    GetEngine().GetTweens().DelayedCall(
        HasStarted() ? 0.5f : 0.05f,
        [who] {
            EnemyObject* b = who.Get();
            if (!b) return;
            ShowBody(b->currentBody, true);
            SetCanMove(b->Object(), true);
        },
        &body);
}

}  // namespace scramble
