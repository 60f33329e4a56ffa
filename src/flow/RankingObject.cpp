#include "flow/RankingObject.h"

namespace scramble {

void RankingObject::Register(ComponentRegistry& registry) {
    registry.Register<RankingObject>("RankingObject")
        .Field("spawnPositionRankList", &RankingObject::spawnPositionRankList)
        .Field("indexOfPlayer", &RankingObject::indexOfPlayer);
}

}  // namespace scramble
