#include "player/DeathObject.h"

#include "bots/EnemyObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerObject.h"
#include "shell/Constants.h"

namespace scramble {

bool DeathObject::SendBack(SceneObject& entering) {
    if (entering.CompareTag(Constants::PlayerTag)) {
        if (auto* player = entering.GetComponentInParent<PlayerObject>()) player->Respawn();
    } else if (entering.CompareTag(Constants::EnemyTag)) {
        if (auto* bot = entering.GetComponentInParent<EnemyObject>()) bot->Respawn();
    } else {
        return false;
    }
    return true;
}

void DeathObject::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    if (!SendBack(entering)) {
        // Loose things that fall off the course disappear: the whole body, not just the part that
        // touched the volume.
        Rigidbody* body = other.AttachedRigidbody();
        (body ? body->Object() : entering).SetActive(false);
    }
}

}  // namespace scramble
