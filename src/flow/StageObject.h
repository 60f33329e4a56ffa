#pragma once
// The root component of every stage course template.
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class CheckpointObject;

class StageObject : public Component {
public:
    // Authored on the stage template.
    /// The minigame name, one of the names in Constants; shown on the announcement and compared by
    /// the behaviour keyed on stage names.
    std::string stageName;
    /// Picture shown on the stage announcement.
    SpriteRef stageSprite;
    /// Length of the stage timer in seconds; below 1 the stage has no timer.
    int stageTimer = -1;
    /// false: race stage (first arrivals qualify); true: elimination stage (drop-outs until a quota).
    bool isElimination = false;
    /// Where the player and the bots are placed when the stage starts.
    Ref<CheckpointObject> firstCheckpointObject;

    /// Shows the stage's object.
    void Open();
    /// Hides the stage's object.
    void Close();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
