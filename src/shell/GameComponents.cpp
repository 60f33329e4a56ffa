/*
 * Fills the single component registry, platform kinds first and then the game's own, by calling
 * one registration function per group.
 */
#include "shell/GameComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/mover/MoverComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "shell/GameManager.h"

namespace scramble {

void RegisterShellComponents(ComponentRegistry& registry) {
    // Other managers are not registered here; those of the services folder, for instance, come in
    // through RegisterServiceComponents.
    GameManager::Register(registry);
}

void RegisterAllComponents() {
    ComponentRegistry& r = ComponentRegistry::Get();
    // MeshHolder is registered directly, whereas the other platform kinds come through group
    // functions.
    MeshHolder::Register(r);
    RegisterUiComponents(r);
    RegisterRenderComponents(r);
    RegisterAudioComponents(r);
    RegisterPhysicsComponents(r);
    RegisterMoverComponents(r);
    RegisterAnimComponents(r);
    RegisterNavComponents(r);
    RegisterShellComponents(r);
    RegisterFlowComponents(r);
    RegisterPlayerComponents(r);
    RegisterBotComponents(r);
    RegisterObstacleComponents(r);
    RegisterCostumeComponents(r);
    RegisterServiceComponents(r);
}

}  // namespace scramble
