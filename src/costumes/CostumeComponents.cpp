/*
 * Adds the costume catalogue and the store panel to the registry passed in.
 */
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "shell/GameComponents.h"

namespace scramble {

void RegisterCostumeComponents(ComponentRegistry& registry) {
    CostumeManager::Register(registry);
    CostumePanel::Register(registry);
}

}  // namespace scramble
