/*
 * Narrows contacts down to bots, then picks where each one goes: the authored area wins, and only
 * without one is the current stage's rule set asked. Send does no filtering, so a direct caller
 * must already hold a bot.
 */
#include "bots/NavMeshActiveTrigger.h"

#include "bots/EnemyObject.h"
#include "flow/MinigameRules.h"
#include "flow/StageManager.h"
#include "obstacles/Contestants.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace scramble {

void NavMeshActiveTrigger::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    if (!Contestants::IsEnemy(entering)) return;
    if (auto* bot = entering.GetComponentInParent<EnemyObject>()) Send(*bot);
}

void NavMeshActiveTrigger::Send(EnemyObject& bot) {
    if (SceneObject* area = destinationTransform.Get()) {
        // At a fraction of 0.5, an area scaled 10 in x puts the target up to 5 from its centre.
        bot.HeadFor(Contestants::RandomPointOf(area->transform, kAreaFraction));
        if (bot.rigidbody) bot.rigidbody->isKinematic = true;
        return;
    }
    StageManager* stages = StageManager::Existing();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!stage) return;
    stage->Rules().SendFromTrigger(bot, *stage, stages->hasStarted);
}

void NavMeshActiveTrigger::Register(ComponentRegistry& r) {
    r.Register<NavMeshActiveTrigger>("NavMeshActiveTrigger")
        .Field("destinationTransform", &NavMeshActiveTrigger::destinationTransform);
}

}  // namespace scramble
