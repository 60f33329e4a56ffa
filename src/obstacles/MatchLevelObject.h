#pragma once
// The game master of one match-image floor (of pictures, colours or shapes).
//
// A cycle: every tile gets a hidden image, a few of them the target; for the think phase random
// tiles flash their images while the boards count down; then the boards show the target and every
// contestant has the choice phase to reach a tile that bears it; then every other tile drops away.
// Four seconds later the floor is whole again and a new cycle draws fewer matching tiles.
//
// The cycle's drawing and flashing run as a timed sequence, the countdowns in Update; the two share
// these fields but never run at the same instant.
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class MatchGroundObject;
class MatchIndicatorObject;
class Sequence;

class MatchLevelObject : public Component {
public:
    // Authored.
    /// The boards.
    std::vector<Ref<MatchIndicatorObject>> matchIndicatorObjects;
    /// The tiles, in a fixed order. Read by the bots.
    std::vector<Ref<MatchGroundObject>> matchGroundObjects;
    /// The image set. [Limit: at least two different images]
    std::vector<SpriteRef> matchSprites;
    /// Upper bound of the tiles drawn as matching in a cycle; falls by one per cycle, to 2 at least.
    int maxMatchCount = 6;

    // Live state.
    /// True during the choice phase. Read by the bots.
    bool isShowing = false;
    /// The target image of the current cycle.
    SpriteRef currentSprite;
    /// The tiles that bear the target image in this cycle. Read by the bots.
    std::vector<Ref<MatchGroundObject>> matchList;
    /// Seconds left in the think phase.
    float thinkTimer = 15;
    /// Seconds left in the choice phase.
    float choiceTimer = 4;
    /// The floor waits for its next cycle; Update does nothing meanwhile.
    bool isResetting = false;
    /// The target has been shown in this cycle.
    bool hasShown = false;

    void Start() override;
    void Update() override;

    /// Starts a new cycle as a timed sequence of this floor.
    void ShowingMatch();

    static void Register(ComponentRegistry& registry);

private:
    Sequence Activation();
    Sequence Cycle();
    void DrawMatches();
    void Drop();
};

}  // namespace scramble
