#include "costumes/CostumePanel.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/FacebookManager.h"
#include "services/LanguagePanel.h"
#include "services/LightManager.h"
#include "services/RateManager.h"
#include "services/RemoteManager.h"
#include "shell/GameComponents.h"

namespace scramble {

void RegisterServiceComponents(ComponentRegistry& registry) {
    AdManager::Register(registry);
    FacebookManager::Register(registry);
    RateManager::Register(registry);
    RemoteManager::Register(registry);
    LanguagePanel::Register(registry);
    AudioManager::Register(registry);
    LightManager::Register(registry);
    // The store panel is registered with the services that call into it (the rewarded video).
    CostumePanel::Register(registry);
}

}  // namespace scramble
