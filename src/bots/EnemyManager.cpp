#include "bots/EnemyManager.h"

#include <algorithm>

#include "costumes/CostumeManager.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "platform/anim/Animator.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldRules.h"
#include "platform/tween/Tweens.h"
#include "player/CheckpointObject.h"
#include "player/SimpleCharacterController.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
constexpr int kKeepChance = 50;  // a draw of 0..100 at most this keeps (or drops) the bot: 51 in 101

void StopBody(EnemyObject& bot) {
    if (!bot.rigidbody) return;
    bot.rigidbody->SetVelocity({});
    bot.rigidbody->SetAngularVelocity({});
}
}  // namespace

void EnemyManager::CreateEnemies(int count) {
    if (count < 1 || !enemyTemplate.IsSet()) return;
    CostumeManager* costumes = CostumeManager::Instance();
    if (!costumes || costumes->costumeObjects.empty()) return;
    Engine& engine = GetEngine();
    Transform& markers = GetTransform();
    for (int n = 0; n < count; ++n) {
        SceneObject& botObject = engine.Templates().Instantiate(enemyTemplate);
        auto* bot = botObject.GetComponent<EnemyObject>();
        const CostumeScriptable& costume = Technical::RandomIndex(costumes->costumeObjects);
        const TemplateRef& bodyTemplate = costumes->GetCostume(costume.id);
        SceneObject* body = bodyTemplate.IsSet() ? &engine.Templates().Instantiate(bodyTemplate) : nullptr;
        if (body) {
            if (auto* animator = body->GetComponentInChildren<Animator>(true)) animator->Play("Falling");
            body->transform.SetParent(&botObject.transform, false);
            body->transform.SetLocalPosition({0, 0, 0});
            body->transform.SetLocalEulerAngles({0, 0, 0});
        }
        // Bot k stands on marker k, whatever the batches the field fills in.
        size_t k = enemyList.size();
        Vec3 spot = k < markers.ChildCount() ? markers.GetChild(k)->Position() : markers.Position();
        botObject.transform.SetPositionAndRotation(spot, Quat::Euler(-22, 180, 0));
        engine.GetTweens().MoveY(botObject, engine.GetRandom().Range(-1.5f, 1.5f), 0.35f);
        if (bot && bot->rigidbody) {
            bot->rigidbody->collisionDetection = CollisionDetectionMode::Discrete;
            bot->rigidbody->isKinematic = true;
        }
        enemyList.push_back(bot);
        if (bot) bot->currentBody = body;
    }
}

void EnemyManager::DestroyEnemies() {
    Scene& scene = GetEngine().GetScene();
    for (size_t i = enemyList.size(); i-- > 0;)
        if (EnemyObject* bot = enemyList[i].Get()) scene.Destroy(bot->Object());
    enemyList.clear();
}

void EnemyManager::RespawnEnemies() {
    Scene& scene = GetEngine().GetScene();
    for (size_t i = enemyList.size(); i-- > 0;) {
        EnemyObject* bot = enemyList[i].Get();
        // A bot that is gone can be neither placed nor drawn from, so its entry goes too.
        if (bot && !bot->isEliminated) continue;
        if (bot) scene.Destroy(bot->Object());
        enemyList.erase(enemyList.begin() + std::ptrdiff_t(i));
    }
    StageManager* stages = StageManager::Instance();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    CheckpointObject* first = stage ? stage->firstCheckpointObject.Get() : nullptr;
    if (stage) lastStageWasElimination = stage->isElimination;
    // Bots come into being on the joining screen, before any course exists: their forward input has
    // to follow the course they are placed on now.
    SceneObject* courseAxis = stage ? stage->GetTransform().Find("CamyTest")
                                          ? &stage->GetTransform().Find("CamyTest")->Object()
                                          : nullptr
                                    : nullptr;
    for (const Ref<EnemyObject>& entry : std::vector<Ref<EnemyObject>>(enemyList)) {
        EnemyObject* bot = entry.Get();
        if (!bot || !bot->Object().ActiveInHierarchy()) continue;
        if (Rigidbody* body = bot->rigidbody) {
            body->useGravity = true;
            body->isKinematic = false;
            body->collisionDetection = CollisionDetectionMode::Continuous;
        }
        bot->GetTransform().SetRotation(Quat());
        if (courseAxis && bot->simpleCharacterController)
            bot->simpleCharacterController->cameraTransform = courseAxis;
        if (first) {
            bot->Checkpoint(*first);
            bot->Respawn();
        }
    }
}

void EnemyManager::UpdateMoveEnemies() {
    for (const Ref<EnemyObject>& entry : std::vector<Ref<EnemyObject>>(enemyList))
        if (EnemyObject* bot = entry.Get()) bot->UpdateMove();
}

void EnemyManager::SelectEnemiesNext() {
    RankManager* rank = RankManager::Instance();
    StageManager* stages = StageManager::Instance();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!rank) return;
    bool playerCarriesOn = rank->IsPlayerIn();
    // The line-up removes the stage just before this; its kind was noted when the bots were placed.
    bool wasElimination = stage ? stage->isElimination : lastStageWasElimination;
    Random& random = GetEngine().GetRandom();

    std::vector<EnemyObject*> bots;
    for (const Ref<EnemyObject>& entry : enemyList)
        if (EnemyObject* bot = entry.Get()) bots.push_back(bot);
    // The passes end once the quota is met; a quota larger than the roster could never be met, so it
    // is held to the roster's size (with the game's quotas it never is larger).
    auto passes = [&](int wanted, bool markedCounts, auto&& take) {
        wanted = std::min(wanted, int(bots.size()));
        int taken = 0;
        while (taken < wanted) {
            for (EnemyObject* bot : bots) {
                int draw = random.Range(0, 101);
                if (draw <= kKeepChance && bot->isEliminated == markedCounts) {
                    take(*bot);
                    if (++taken == wanted) return;
                }
            }
        }
    };

    if (!wasElimination) {
        for (EnemyObject* bot : bots) {
            bot->isEliminated = true;
            StopBody(*bot);
        }
        int keep = playerCarriesOn ? rank->maxQualifiedPlayers - 1 : rank->maxQualifiedPlayers;
        passes(keep, true, [](EnemyObject& bot) {
            bot.isEliminated = false;
            bot.canCancelNavMesh = true;
            if (bot.rigidbody) bot.rigidbody->isKinematic = true;
            bot.GetTransform().SetRotation(Quat());
        });
    } else {
        int drop = playerCarriesOn ? rank->maxEliminatedPlayers : rank->maxEliminatedPlayers - 1;
        for (EnemyObject* bot : bots) {
            bot->isEliminated = false;
            bot->canCancelNavMesh = true;
            StopBody(*bot);
        }
        passes(drop, false, [](EnemyObject& bot) { bot.isEliminated = true; });
    }
}

void EnemyManager::Register(ComponentRegistry& registry) {
    // Every bot is a copy: anything but a contestant (a whole stage, say) would be copied 29 times.
    registry.Register<EnemyManager>("EnemyManager")
        .Field("enemyTemplate", &EnemyManager::enemyTemplate,
               Rules::RootCarries<EnemyObject, SimpleCharacterController, CharacterMover>("a contestant"));
}

}  // namespace scramble
