#include "bots/NavMeshActiveTrigger.h"

#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/Contestants.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "shell/Constants.h"
#include "shell/Technical.h"

namespace scramble {

void NavMeshActiveTrigger::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    if (!Contestants::IsEnemy(entering)) return;
    if (auto* bot = entering.GetComponentInParent<EnemyObject>()) Send(*bot);
}

void NavMeshActiveTrigger::Send(EnemyObject& bot) {
    if (SceneObject* area = destinationTransform.Get()) {
        bot.HeadFor(Contestants::RandomPointOf(area->transform, kAreaFraction));
        if (bot.rigidbody) bot.rigidbody->isKinematic = true;
        return;
    }
    StageManager* stages = StageManager::Existing();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!stage) return;
    const std::string& name = stage->stageName;
    Scene& scene = Object().GetScene();

    Vec3 target;
    if (name == Constants::Minigame6Name) {
        bot.tiptoeIndex = 0;
        TipToeAdd* path = scene.FindObjectOfType<TipToeAdd>();
        const int n = path ? int(path->tipToeObjectList.size()) : 0;
        if (n == 0) return;
        TipToeObject* newest = path->tipToeObjectList[size_t(n - 1)].Get();
        if (!newest) return;
        bot.tiptoeIndex = n - 1;
        bot.canCancelNavMesh = true;
        bot.HeadFor(Contestants::RandomPointOf(newest->GetTransform(), kAreaFraction));
        return;
    } else if (Constants::IsMatchFloorStage(name)) {
        bot.canCancelNavMesh = false;
        if (bot.navMeshAgent) bot.navMeshAgent->SetEnabled(true);
        return;
    } else if (name == Constants::Minigame12Name) {
        bot.canCancelNavMesh = false;
        CoinRandom* coins = scene.FindObjectOfType<CoinRandom>();
        if (!coins || coins->coinObjects.empty()) return;
        CoinObject* coin = Technical::RandomIndex(coins->coinObjects).Get();
        if (!coin) return;
        target = coin->GetTransform().Position();
    } else if (name == Constants::Minigame14Name) {
        bot.canCancelNavMesh = false;
        DaisyObject* daisy = scene.FindObjectOfType<DaisyObject>();
        if (!daisy) return;
        target = daisy->GetTransform().Position();
    } else {
        return;
    }
    if (stages->hasStarted)
        bot.HeadFor(target);
    else
        bot.position = target;
}

void NavMeshActiveTrigger::Register(ComponentRegistry& r) {
    r.Register<NavMeshActiveTrigger>("NavMeshActiveTrigger")
        .Field("destinationTransform", &NavMeshActiveTrigger::destinationTransform);
}

}  // namespace scramble
