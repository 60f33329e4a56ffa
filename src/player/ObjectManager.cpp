#include "player/ObjectManager.h"

#include "platform/scene/Engine.h"
#include "shell/Constants.h"

namespace scramble {

void ObjectManager::GetCheckpoint(Transform& contestant) {
    // Only the player's new checkpoints are marked: twenty-nine bots crossing a line would bury it
    // under markers, and the marker is there to tell the player where the next fall will end.
    if (!checkpointObject.IsSet() || !contestant.Object().CompareTag(Constants::PlayerTag)) return;
    Engine& engine = GetEngine();
    SceneObject& marker = engine.Templates().Instantiate(checkpointObject);
    marker.transform.SetPosition(contestant.Position());
    // A scene destroy rather than a delayed call, so that the round end's cancel-all cannot leave a
    // marker standing.
    engine.GetScene().Destroy(marker, 1.5f);
}

void ObjectManager::Register(ComponentRegistry& registry) {
    registry.Register<ObjectManager>("ObjectManager")
        .Field("checkpointObject", &ObjectManager::checkpointObject);
}

}  // namespace scramble
