#pragma once
// The root component of every stage course template.
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class CheckpointObject;
class MinigameRules;

class StageObject : public Component {
public:
    // Authored on the stage template.
    /// The minigame name, one of the names in Constants; shown on the announcement, and the key of
    /// the stage's rules.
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
    /// The rules of this stage's minigame, looked up by `stageName` (again only when the name or the
    /// stage's kind changes).
    const MinigameRules& Rules() const;

    static void Register(ComponentRegistry& registry);

private:
    // The rules found for the name and kind they were looked up by.
    mutable const MinigameRules* rules = nullptr;
    mutable std::string rulesName;
    mutable bool rulesElimination = false;
};

}  // namespace scramble
