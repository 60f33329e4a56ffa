#include "obstacles/RandomDoorObject.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>

#include "obstacles/PillowObject.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Sequence.h"

namespace scramble {

namespace {
constexpr int kGiveWayChance = 55;  // at most 55 of 0..100: 56 chances in 101
}

void RandomDoorObject::Start() {
    StartSequence(DrawDoors());
}

Sequence RandomDoorObject::DrawDoors() {
    // One pass per frame gives every door not drawn yet a new chance, in list order, until enough
    // doors give way. With a count no wall can reach the passes go on, harmlessly, for the stage's life.
    Random& random = GetEngine().GetRandom();
    int count = 0;
    while (count != doorCount) {
        for (size_t i = 0; i < doorObjectList.size(); ++i) {
            int index = int(i);
            if (random.Range(0, 101) <= kGiveWayChance &&
                std::find(drawnDoors.begin(), drawnDoors.end(), index) == drawnDoors.end()) {
                ++count;
                if (SceneObject* door = doorObjectList[i].Get()) OpenDoor(*door);
                drawnDoors.push_back(index);
            }
            if (count == doorCount) break;
        }
        if (count == doorCount) break;
        co_await NextFrame();
    }
}

void RandomDoorObject::OpenDoor(SceneObject& door) {
    for (PillowObject* pillow : door.GetComponentsInChildren<PillowObject>()) {
        pillow->isTrigger = true;
        pillow->nextAgentTransform = nextAgentTransform;
    }
}

void RandomDoorObject::Register(ComponentRegistry& r) {
    r.Register<RandomDoorObject>("RandomDoorObject")
        .Field("doorObjectList", &RandomDoorObject::doorObjectList)
        .Field("nextAgentTransform", &RandomDoorObject::nextAgentTransform)
        .Field("doorCount", &RandomDoorObject::doorCount, Rules::Positive());
}

}  // namespace scramble
