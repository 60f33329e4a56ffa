#pragma once
// On the avatar: remembers the player's checkpoint and the costume body currently attached.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class CheckpointObject;
class Rigidbody;

class PlayerObject : public Component {
public:
    /// The first rigid body on the avatar or its children, taken at start.
    Rigidbody* rigidbody = nullptr;
    Ref<CheckpointObject> currentCheckpoint;
    Ref<SceneObject> currentBody;

    void Awake() override;
    void Checkpoint(CheckpointObject& checkpoint);
    void Respawn();
};

}  // namespace scramble
