/*
 * Switches a stage course on and off through the active flag of its scene object, and registers
 * the fields a stage template fills in, so their values come from the template and not from code.
 */
#include "flow/StageObject.h"

#include "platform/scene/SceneObject.h"
#include "player/CheckpointObject.h"

namespace scramble {

void StageObject::Open() {
    Object().SetActive(true);
}

void StageObject::Close() {
    Object().SetActive(false);
}

void StageObject::Register(ComponentRegistry& registry) {
    registry.Register<StageObject>("StageObject")
        .Field("stageName", &StageObject::stageName)
        .Field("stageSprite", &StageObject::stageSprite)
        .Field("stageTimer", &StageObject::stageTimer)
        .Field("isElimination", &StageObject::isElimination)
        .Field("firstCheckpointObject", &StageObject::firstCheckpointObject);
}

}  // namespace scramble
