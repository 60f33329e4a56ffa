#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "shell/GameComponents.h"

namespace scramble {

void RegisterBotComponents(ComponentRegistry& registry) {
    EnemyManager::Register(registry);
    EnemyObject::Register(registry);
}

}  // namespace scramble
