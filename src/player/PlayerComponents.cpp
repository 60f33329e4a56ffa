// The player subsystem's component kinds: the avatar's record, the course volumes, the checkpoint
// hook and the player manager, and the character controller, camera and platforms they work with.
#include "player/CheckpointObject.h"
#include "player/DeathObject.h"
#include "player/EliminateObject.h"
#include "player/GoalObject.h"
#include "player/MovingPlatform.h"
#include "player/ObjectManager.h"
#include "player/OrbitingCamera.h"
#include "player/PhysicsSimulationUpdater.h"
#include "player/PlayerManager.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "shell/GameComponents.h"

namespace scramble {

void RegisterPlayerComponents(ComponentRegistry& registry) {
    PlayerManager::Register(registry);
    ObjectManager::Register(registry);
    // The avatar's record and the volumes carry no authored values: the volumes' size is their scale.
    registry.Register<PlayerObject>("PlayerObject");
    registry.Register<CheckpointObject>("CheckpointObject");
    registry.Register<DeathObject>("DeathObject");
    registry.Register<GoalObject>("GoalObject");
    registry.Register<EliminateObject>("EliminateObject");

    SimpleCharacterController::Register(registry);
    OrbitingCamera::Register(registry);
    MovingPlatform::Register(registry);
    PhysicsSimulationUpdater::Register(registry);
}

}  // namespace scramble
