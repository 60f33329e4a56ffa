#pragma once
// The root component of the line-up scene shown between rounds: one stand per contestant.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class RankingObject : public Component {
public:
    /// The stands, indexed from 0; 30 are needed.
    std::vector<Ref<SceneObject>> spawnPositionRankList;
    /// The player's stand for the whole game, drawn anew for every game.
    int indexOfPlayer = 0;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
