/*
 * Turns physics contacts into state on the bot: entry raises its jump flag and lends it a pointer
 * to this trigger's see-saw list, while exit and destruction take that pointer back. Contacts pass
 * through BotOf first, so a collider that belongs to no bot changes nothing.
 */
#include "bots/JumpTrigger.h"

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "obstacles/SeeSawObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

namespace {
EnemyObject* BotOf(Collider& other) {
    SceneObject& entering = other.Object();
    return Contestants::IsEnemy(entering) ? entering.GetComponentInParent<EnemyObject>() : nullptr;
}
}  // namespace

void JumpTrigger::OnTriggerEnter(Collider& other) {
    EnemyObject* bot = BotOf(other);
    if (!bot) return;
    // With an empty list the bot's pointer stays as it was, and the contact only asks for a jump.
    if (!seeSawObjects.empty()) bot->seeSawObjects = &seeSawObjects;
    if (bot->simpleCharacterController) bot->simpleCharacterController->isJump = true;
}

void JumpTrigger::OnTriggerExit(Collider& other) {
    if (EnemyObject* bot = BotOf(other)) bot->seeSawObjects = nullptr;
}

void JumpTrigger::OnDestroy() {
    // Only a roster that exists: a stage torn down at the end of the run must not make one.
    EnemyManager* roster = EnemyManager::Existing();
    if (!roster) return;
    // Comparing addresses spares a bot that holds another trigger's list.
    for (const Ref<EnemyObject>& entry : roster->enemyList)
        if (EnemyObject* bot = entry.Get(); bot && bot->seeSawObjects == &seeSawObjects)
            bot->seeSawObjects = nullptr;
}

void JumpTrigger::Register(ComponentRegistry& r) {
    r.Register<JumpTrigger>("JumpTrigger").Field("seeSawObjects", &JumpTrigger::seeSawObjects);
}

}  // namespace scramble
