#pragma once
// Where a clip's frames come from: something that plays a game forward one frame at a time, the
// same way whether or not anyone renders in between. A seeded game (the headless runner's player
// at the screens, the autopilot in the rounds) is one; a replay played back is another.
#include <string>

#include "app/GameReport.h"
#include "platform/scene/Engine.h"

namespace scramble {

class ClipSource {
public:
    virtual ~ClipSource() = default;

    /// Brings the game scene in, ready for the first frame; an exit status other than 0 means it
    /// could not (the message is printed).
    virtual int Start() = 0;
    /// Plays one frame of the game; false once the game has nothing more to play.
    virtual bool Advance() = 0;
    /// The engine it plays.
    virtual Engine& GetEngine() = 0;
    /// What it plays, for messages ("the game of seed 7").
    virtual std::string Describe() const = 0;
    /// The number a clip's --round gives `round`, the `played`-th round of what it plays (from 1);
    /// 0 for a round no clip is taken of.
    virtual int RoundNumber(const RoundRecord& round, int played) const = 0;
    /// The round the clip is asked of, numbered as RoundNumber numbers them; 0 for the first played.
    virtual int ClipRound() const = 0;
};

}  // namespace scramble
