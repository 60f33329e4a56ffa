#include "player/CheckpointObject.h"

#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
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

// The fallen contestant is hidden and held until it comes back. A jump asked for on the way down is
// forgotten: it was meant for the fall, and would otherwise fire at the first landing after the
// respawn.
void Hold(SceneObject& contestant, const Ref<SceneObject>& body) {
    ShowBody(body, false);
    SetCanMove(contestant, false);
    if (auto* controller = contestant.GetComponentInChildren<SimpleCharacterController>(true))
        controller->isJump = false;
}

// The steps that bring a fallen contestant back belong to the contestant, not to the round: the
// round end cancels everything the round had pending, and a respawn cut short there left the
// contestant hidden and frozen through the line-up (never pushed off its stand) and onto the
// statistics screen. Finishing it instead is harmless: it lasts well under a second, while the
// round-over notice holds everybody for two, and nobody steers while `hasStarted` is clear. Bound to
// the contestant, so one destroyed meanwhile takes its respawn with it.
void ThenBringBack(SceneObject& contestant, float delay, std::function<void()> step) {
    Engine::Current().GetTweens().DelayedCall(delay, std::move(step), &contestant).SurviveCancelAll();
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
    Hold(avatar, player.currentBody);
    avatar.transform.SetPosition(RandomSpawnPoint());

    Ref<PlayerObject> who = &player;
    ThenBringBack(avatar, 0.25f, [who] {
        PlayerObject* p = who.Get();
        if (!p) return;
        AudioManager* audio = AudioManager::Instance();
        if (HasStarted() && audio) audio->PlayRespawnClip();
        float wait = audio ? audio->respawnClip.Length() / 2 : 0;
        ThenBringBack(p->Object(), wait, [who] {
            PlayerObject* q = who.Get();
            if (!q) return;
            ShowBody(q->currentBody, true);
            if (q->rigidbody) q->rigidbody->SetVelocity({});
            SetCanMove(q->Object(), true);
        });
    });
}

void CheckpointObject::Respawn(EnemyObject& bot) {
    SceneObject& body = bot.Object();
    Hold(body, bot.currentBody);
    body.transform.SetPosition(RandomSpawnPoint());
    Ref<EnemyObject> who = &bot;
    // A bot placed before the stage begins shows up almost at once; one that fell mid-stage sits out
    // half a second.
    ThenBringBack(body, HasStarted() ? 0.5f : 0.05f, [who] {
        EnemyObject* b = who.Get();
        if (!b) return;
        ShowBody(b->currentBody, true);
        SetCanMove(b->Object(), true);
    });
}

}  // namespace scramble
