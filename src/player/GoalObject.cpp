/*
 * Takes each arrival out of play, records it with the rank manager, then updates the screen: the
 * player gets the qualified panel, confetti and a sound, a bot only a refreshed rank panel.
 */
#include "player/GoalObject.h"

#include "flow/RankManager.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerManager.h"
#include "player/PlayerObject.h"
#include "services/AudioManager.h"
#include "shell/Constants.h"

namespace scramble {

void GoalObject::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    RankManager* rank = RankManager::Instance();
    if (entering.CompareTag(Constants::PlayerTag)) {
        // Searched upwards, as the tagged collider may sit below the player's root. If none is
        // found the goal still counts, and only the entering object is hidden.
        auto* player = entering.GetComponentInParent<PlayerObject>();
        rank->InGoal(true);
        (player ? player->Object() : entering).SetActive(false);
        QualifiedPanel::Instance()->Open();
        RankPanel::Instance()->Close();
        PlayerManager::Instance()->ShowConfetti();
        AudioManager::Instance()->PlayGoalClip();
        return;
    }
    // Whatever else arrives counts as a bot: the volume does not ask for the bots' tag.
    Rigidbody* body = other.AttachedRigidbody();
    (body ? body->Object() : entering).SetActive(false);
    rank->InGoal(false);
    RankPanel::Instance()->RankUpdate();
}

}  // namespace scramble
