#pragma once
// A wall of doors of which `doorCount` give way, drawn anew each time the stage is played. A door
// that gives way has pillows that react to contact; the others keep pillows that ignore it.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Sequence;

class RandomDoorObject : public Component {
public:
    // Authored.
    /// The doors, in a fixed order; each holds pillows on itself or its children.
    std::vector<Ref<SceneObject>> doorObjectList;
    /// The area behind the doors, handed to the pillows of the doors that give way.
    Ref<SceneObject> nextAgentTransform;
    /// How many doors give way; 0 none; more than there are doors (or -1) all of them.
    int doorCount = -1;

    // Live state.
    /// Indexes of the doors drawn so far, in the order drawn.
    std::vector<int> drawnDoors;

    void Start() override;

    static void Register(ComponentRegistry& registry);

private:
    Sequence DrawDoors();
    void OpenDoor(SceneObject& door);
};

}  // namespace scramble
