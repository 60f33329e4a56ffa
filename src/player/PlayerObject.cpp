#include "player/PlayerObject.h"

#include "platform/physics/Rigidbody.h"
#include "player/CheckpointObject.h"
#include "player/ObjectManager.h"

namespace scramble {

void PlayerObject::Awake() {
    rigidbody = Object().GetComponentInChildren<Rigidbody>(true);
}

void PlayerObject::Checkpoint(CheckpointObject& checkpoint) {
    // Checkpoints have no order: the one entered last is where the next fall ends, even behind.
    if (currentCheckpoint == &checkpoint) return;
    currentCheckpoint = &checkpoint;
    if (ObjectManager* hook = ObjectManager::Instance()) hook->GetCheckpoint(GetTransform());
}

void PlayerObject::Respawn() {
    if (CheckpointObject* checkpoint = currentCheckpoint.Get()) checkpoint->Respawn(*this);
}

}  // namespace scramble
