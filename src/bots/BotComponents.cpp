/*
 * Passes one registry through the bot classes' static Register functions, so a new bot component
 * needs a call here besides its own Register.
 */
#include "bots/ChanceJumpTrigger.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "bots/JumpTrigger.h"
#include "bots/NavMeshActiveTrigger.h"
#include "shell/GameComponents.h"

namespace scramble {

void RegisterBotComponents(ComponentRegistry& registry) {
    EnemyManager::Register(registry);
    EnemyObject::Register(registry);
    NavMeshActiveTrigger::Register(registry);
    ChanceJumpTrigger::Register(registry);
    JumpTrigger::Register(registry);
}

}  // namespace scramble
