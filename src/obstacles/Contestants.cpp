/*
 * Tells contestants apart by tag, finds their rigid bodies and reads the bot and stage managers
 * for the obstacles. It keeps no state of its own; random points come from the current engine's
 * generator.
 */
#include "obstacles/Contestants.h"

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerObject.h"
#include "shell/Constants.h"

namespace scramble {

bool Contestants::IsPlayer(const SceneObject& object) {
    return object.CompareTag(Constants::PlayerTag);
}

bool Contestants::IsEnemy(const SceneObject& object) {
    return object.CompareTag(Constants::EnemyTag);
}

bool Contestants::IsContestant(const SceneObject& object) {
    return IsPlayer(object) || IsEnemy(object);
}

Rigidbody* Contestants::BodyOf(SceneObject& object) {
    if (IsPlayer(object)) {
        // A tagged object that lacks the component falls through to nullptr, so callers must test
        // the result.
        if (auto* player = object.GetComponent<PlayerObject>()) return player->rigidbody;
    } else if (IsEnemy(object)) {
        if (auto* enemy = object.GetComponent<EnemyObject>()) return enemy->rigidbody;
    }
    return nullptr;
}

Vec3 Contestants::RandomPointOf(const Transform& area, float fraction) {
    Random& random = Engine::Current().GetRandom();
    Vec3 scale = area.LossyScale();
    // With a fraction of 0.5 and a world scale of 20, dx lies between -10 and 10. The offset
    // follows the world axes, whatever the area's rotation, and the height stays that of the area.
    float dx = random.Range(-fraction * scale.x, fraction * scale.x);
    float dz = random.Range(-fraction * scale.z, fraction * scale.z);
    return area.Position() + Vec3(dx, 0, dz);
}

std::vector<Ref<EnemyObject>>* Contestants::Roster() {
    EnemyManager* manager = EnemyManager::Existing();
    return manager ? &manager->enemyList : nullptr;
}

bool Contestants::HasStarted() {
    StageManager* manager = StageManager::Existing();
    return manager && manager->hasStarted;
}

}  // namespace scramble
