#pragma once
// Finds the ground under a character mover's capsule with a short downward sweep.
#include "platform/mover/GroundInfo.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class CharacterMover;

class GroundDetector : public Component {
public:
    // Authored.
    /// How far below the capsule (beyond the mover's skin) ground still counts, world units.
    float tolerance = 0.05f;
    /// Debugging: log "NOT DETECTED" when the probe finds nothing and "DOT NOT GROUND" when it
    /// finds a walkable surface farther below than counts as ground.
    bool getLog = false;

    /// True when a solid surface lies within the tolerance below the capsule; fills `info` then.
    /// info.isOnFloor tells whether it is walkable for the mover on the same object. On a static
    /// box the point and normal are the box's own (CharacterMover::ProbeGround).
    bool DetectGround(GroundInfo& info);

    static void Register(ComponentRegistry& registry);

private:
    Ref<CharacterMover> mover;
};

}  // namespace scramble
