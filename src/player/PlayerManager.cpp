#include "player/PlayerManager.h"

#include "platform/scene/FieldRules.h"

#include "costumes/CostumeManager.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "platform/anim/Animator.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/CheckpointObject.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "services/AdManager.h"
#include "services/LightManager.h"
#include "shell/Constants.h"
#include "shell/PlayerPrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"

namespace scramble {

namespace {
// Wins and money count up from 0; a saved negative count (an edited save) cannot be used.
int SavedCount(std::string_view key) {
    int value = PlayerPrefs::GetInt(key, 0);
    if (value >= 0) return value;
    Log::Diag("prefs", "\"" + std::string(key) + "\" holds " + std::to_string(value) +
                           ", but it is never negative; the game counts from 0 instead.");
    return 0;
}

// A count after a change, computed wide: it stops at the largest int instead of wrapping round to a
// negative one, and never goes below 0.
int Saturated(int64_t count) {
    return int(std::clamp<int64_t>(count, 0, std::numeric_limits<int>::max()));
}

SceneObject* Copy(const TemplateRef& ref) {
    return ref.IsSet() ? &Engine::Current().Templates().Instantiate(ref) : nullptr;
}

void Place(SceneObject* object, const Vec3& position, const Vec3& euler) {
    if (object) object->transform.SetPositionAndRotation(position, Quat::Euler(euler));
}

void PlaceAt(const Ref<SceneObject>& object, const Vec3& position) {
    if (SceneObject* o = object.Get()) o->transform.SetPosition(position);
}

void Show(const Ref<SceneObject>& object, bool visible) {
    if (SceneObject* o = object.Get()) o->SetActive(visible);
}

LightManager* Lights() {
    return LightManager::Instance();
}

void RequestInterstitial() {
    if (AdManager* ads = AdManager::Instance()) ads->OnInterstitialShow();
}
}  // namespace

void PlayerManager::Awake() {
    Scene& scene = GetEngine().GetScene();
    orbitingCamera = scene.FindObjectOfType<OrbitingCamera>(true);
    characterObject = scene.Find("My Character");
    if (orbitingCamera) orbitingCamera->SetEnabled(false);

    winCount = SavedCount(Constants::WinKey);
    money = SavedCount(Constants::MoneyKey);
    costumeKey = PlayerPrefs::GetString(Constants::CostumeIndexKey, Constants::DefaultCostumeId);
    // A stale or edited save would leave the avatar without a body.
    if (CostumeManager* costumes = CostumeManager::Instance();
        costumes && !costumes->costumeObjectDict.count(costumeKey)) {
        Log::Diag("prefs", "\"" + std::string(Constants::CostumeIndexKey) + "\" holds \"" + costumeKey +
                               "\", which names no costume of the catalogue; the avatar wears \"" +
                               std::string(Constants::DefaultCostumeId) + "\" instead.");
        costumeKey = Constants::DefaultCostumeId;
    }

    standObject = Copy(standTemplate);
    startBackground = Copy(startBackgroundTemplate);
    joinBackground = Copy(joinBackgroundTemplate);
    crownObject = Copy(crownTemplate);
    confettiObject = Copy(confettiTemplate);

    Show(confettiObject, false);
    Show(crownObject, false);
    Show(joinBackground, false);
    Show(startBackground, false);
    Show(standObject, false);

    InstantiateCostume();
}

float PlayerManager::ExpPercent() const {
    return float(experience) / (float(level) * 100.0f);
}

void PlayerManager::SaveCostume(const std::string& id) {
    costumeKey = id;
    InstantiateCostume();
    // The selection and its unlock go together: an index naming a locked costume would charge again.
    PlayerPrefs::Atomically([&] {
        PlayerPrefs::SetString(Constants::CostumeIndexKey, id);
        if (CostumeManager* costumes = CostumeManager::Instance()) costumes->SaveCostume(id);
    });
}

void PlayerManager::InstantiateCostume() {
    if (SceneObject* old = currentCostumeObject.Get()) {
        // Taken off at once: the destroy lands at the end of the frame, and until then nothing that
        // looks for the avatar's animation controller should find the old body's.
        old->transform.SetParent(nullptr);
        old->SetActive(false);
        GetEngine().GetScene().Destroy(*old);
    }
    currentCostumeObject = nullptr;
    CostumeManager* costumes = CostumeManager::Instance();
    SceneObject* avatar = characterObject.Get();
    if (!costumes || !avatar) return;
    const TemplateRef& body = costumes->GetCostume(costumeKey);
    if (!body.IsSet()) return;
    SceneObject& instance = GetEngine().Templates().Instantiate(body);
    SimpleCharacterController::WearBody(*avatar, instance);
    currentCostumeObject = &instance;
    if (auto* player = avatar->GetComponent<PlayerObject>()) player->currentBody = &instance;
}

void PlayerManager::ShowConfetti() {
    if (SceneObject* confetti = confettiObject.Get()) {
        if (SceneObject* avatar = characterObject.Get())
            confetti->transform.SetPosition(avatar->transform.Position());
        confetti->SetActive(true);
        Ref<SceneObject> which = confetti;
        auto hide = [which] { Show(which, false); };
        // The confetti puts itself away whatever else the round end cuts short: a round that ended
        // within its two seconds had left it floating over the next course.
        GetEngine().GetTweens().DelayedCall(2.0f, hide, confetti).SurviveCancelAll();
    }
    RequestInterstitial();
}

Animator* PlayerManager::AvatarAnimator() const {
    // The body's own controller, found even while a respawn keeps the body hidden.
    if (SceneObject* body = currentCostumeObject.Get())
        if (auto* animator = body->GetComponentInChildren<Animator>(true)) return animator;
    SceneObject* avatar = characterObject.Get();
    return avatar ? avatar->GetComponentInChildren<Animator>(true) : nullptr;
}

void PlayerManager::CameraOff() {
    if (!orbitingCamera) return;
    orbitingCamera->SetEnabled(false);
    orbitingCamera->ResetCamera();
}

void PlayerManager::PhysicsOff() {
    SceneObject* avatar = characterObject.Get();
    if (!avatar) return;
    // A kinematic body takes no new pushes, but the mover would still spend the one it carries (the
    // line-up's, after a lost game) and fly the avatar off the screens that follow.
    if (auto* body = avatar->GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->SetVelocity({});
    }
    if (auto* controller = avatar->GetComponent<SimpleCharacterController>()) controller->SetEnabled(false);
}

void PlayerManager::ActivePlayerAtMenu() {
    CameraOff();
    PhysicsOff();
    Place(characterObject.Get(), {0, 0, -6}, {0, -228, 0});
    PlaceAt(standObject, {0, -2.3f, -6});
    Show(standObject, true);
    Show(startBackground, true);
    Show(joinBackground, false);
    if (LightManager* light = Lights()) light->AdjustLightStart();
}

void PlayerManager::ActiveAtJoining() {
    if (Animator* animator = AvatarAnimator()) animator->SetTrigger("Falling");
    SceneObject* avatar = characterObject.Get();
    Place(avatar, {0, 4, -5}, {-22, 180, 0});
    if (avatar) GetEngine().GetTweens().MoveY(*avatar, 0, 0.35f);
    Show(standObject, false);
    Show(startBackground, false);
    Show(joinBackground, true);
    if (LightManager* light = Lights()) light->AdjustLightJoining();
}

void PlayerManager::ActiveAtCinematic(const Vec3& position) {
    SceneObject* avatar = characterObject.Get();
    if (avatar) avatar->SetActive(true);
    CameraOff();
    Place(avatar, position, {0, 180, 0});
    // Whatever pushed the avatar at the end of the round (a hammer, a bumper) must not throw it off
    // its stand: the line-up starts at rest.
    if (Rigidbody* rb = avatar ? avatar->GetComponent<Rigidbody>() : nullptr) rb->SetVelocity(Vec3::Zero());
    if (orbitingCamera && avatar) {
        SceneObject& camera = orbitingCamera->Object();
        camera.transform.SetPosition(position + avatar->transform.Forward() * 10.0f);
        Ref<SceneObject> which = &camera;
        GetEngine().GetTweens().DelayedCall(1.5f, [which] {
            if (SceneObject* c = which.Get()) Engine::Current().GetTweens().Move(*c, {0, 0, -10}, 0.5f);
        });
    }
    if (Animator* animator = AvatarAnimator()) {
        animator->Play("Idle");
        animator->SetBool("IsRunning", false);
    }
    if (LightManager* light = Lights()) light->AdjustLightRank();
}

void PlayerManager::ActivePlayerAtStage() {
    SceneObject* avatar = characterObject.Get();
    StageManager* stages = StageManager::Instance();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (avatar && stage && stage->firstCheckpointObject)
        if (auto* player = avatar->GetComponent<PlayerObject>())
            player->Checkpoint(*stage->firstCheckpointObject);
    if (orbitingCamera) orbitingCamera->SetEnabled(true);
    if (avatar) {
        avatar->SetActive(true);
        if (auto* body = avatar->GetComponent<Rigidbody>()) body->isKinematic = false;
        if (auto* controller = avatar->GetComponent<SimpleCharacterController>())
            controller->SetEnabled(true);
        // Held until the count-down ends (the stage manager releases it).
        if (auto* mover = avatar->GetComponent<CharacterMover>()) mover->canMove = false;
    }
    if (Animator* animator = AvatarAnimator()) animator->Play("Idle");
    Place(avatar, {0, 0, 0}, {0, 0, 0});
    Show(joinBackground, false);
    if (LightManager* light = Lights()) light->AdjustLightJoining();
    ControlPanel::Instance()->Open();
    RequestInterstitial();
}

void PlayerManager::ActivePlayerAtStats() {
    CameraOff();
    if (SceneObject* avatar = characterObject.Get()) avatar->SetActive(true);
    if (Animator* animator = AvatarAnimator()) animator->Play("Excited");
    PhysicsOff();
    Place(characterObject.Get(), {0, 0, -6}, {0, 190, 0});
    PlaceAt(standObject, {0, -2.3f, -6});
    Show(standObject, true);
    Show(startBackground, true);
    Show(crownObject, false);
    if (LightManager* light = Lights()) light->AdjustLightStart();
    RequestInterstitial();
}

void PlayerManager::ActivePlayerAtChampion() {
    // A final won as the first home leaves the avatar switched off by the goal volume; the crown
    // would otherwise come down on nobody.
    if (SceneObject* avatar = characterObject.Get()) avatar->SetActive(true);
    CameraOff();
    if (Animator* animator = AvatarAnimator()) animator->Play("Excited");
    PhysicsOff();
    if (SceneObject* crown = crownObject.Get()) {
        crown->transform.SetPosition({0, 10, -6});
        GetEngine().GetTweens().MoveY(*crown, 1.8f, 1.0f).OnComplete([] {
            Engine::Current().GetTweens().DelayedCall(1.0f, [] { GameStatsPanel::Instance()->Open(3); });
        });
    }
    Place(characterObject.Get(), {0, -1, -6}, {0, 190, 0});
    if (SceneObject* stand = standObject.Get()) stand->transform.Translate({0, -1, 0});
    Show(standObject, true);
    Show(crownObject, true);
    Show(startBackground, true);
    if (LightManager* light = Lights()) light->AdjustLightStart();
    RequestInterstitial();
}

void PlayerManager::Champion() {
    // The title's prize and the title itself are saved together: a crash in between must not leave
    // one without the other.
    playerIsChampion = true;
    PlayerPrefs::Atomically([this] {
        winCount = Saturated(int64_t(winCount) + 1);
        AddMoney(200);
        AddExperience(400);
        PlayerPrefs::SetInt(Constants::WinKey, winCount);
    });
    ActivePlayerAtChampion();
    if (StageManager* stages = StageManager::Instance()) stages->DestroyStage();
}

void PlayerManager::AddExperience(int amount) {
    experience += amount;
    if (experience >= level * 100) {
        do level += 1;
        while (level * 100 <= experience);
    }
}

bool PlayerManager::IsEnough(int cost) const {
    return money >= cost;
}

void PlayerManager::AddMoney(int amount) {
    money = Saturated(int64_t(money) + amount);
    PlayerPrefs::SetInt(Constants::MoneyKey, money);
}

void PlayerManager::DeductMoney(int amount) {
    money = Saturated(int64_t(money) - amount);
    PlayerPrefs::SetInt(Constants::MoneyKey, money);
}

void PlayerManager::Register(ComponentRegistry& registry) {
    registry.Register<PlayerManager>("PlayerManager")
        .Field("level", &PlayerManager::level, Rules::Positive())
        .Field("experience", &PlayerManager::experience, Rules::NotNegative())
        .Field("standTemplate", &PlayerManager::standTemplate)
        .Field("crownTemplate", &PlayerManager::crownTemplate)
        .Field("startBackgroundTemplate", &PlayerManager::startBackgroundTemplate)
        .Field("joinBackgroundTemplate", &PlayerManager::joinBackgroundTemplate)
        .Field("confettiTemplate", &PlayerManager::confettiTemplate);
}

}  // namespace scramble
