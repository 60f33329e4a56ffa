#include "player/EliminateObject.h"

#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/physics/Collider.h"
#include "player/DeathObject.h"
#include "player/PlayerObject.h"
#include "shell/Constants.h"

namespace scramble {

void EliminateObject::OnTriggerEnter(Collider& other) {
    StageManager* stages = StageManager::Instance();
    if (!stages) return;
    SceneObject& entering = other.Object();
    if (!stages->hasStarted) {
        // Nobody is out before the start, and nobody may be lost either: a contestant shoved off
        // the start during the count-down goes back to it, as a race's fall would.
        DeathObject::SendBack(entering);
        return;
    }
    if (entering.CompareTag(Constants::PlayerTag)) {
        // In a race the player passes through: only elimination stages put the player out here.
        StageObject* stage = stages->currentStageObject.Get();
        if (!stage || !stage->isElimination) return;
        auto* player = entering.GetComponentInParent<PlayerObject>();
        RankManager::Instance()->InEliminate(true);
        (player ? player->Object() : entering).SetActive(false);
        EliminatePanel::Instance()->Open();
        RankPanel::Instance()->Close();
    } else if (entering.CompareTag(Constants::EnemyTag)) {
        auto* bot = entering.GetComponentInParent<EnemyObject>();
        RankManager::Instance()->InEliminate(false);
        (bot ? bot->Object() : entering).SetActive(false);
        RankPanel::Instance()->EliminateUpdate();
    }
}

}  // namespace scramble
