/*
 * Exposes the line-up's stands and player index as named fields.
 */
#include "flow/RankingObject.h"

#include "platform/scene/FieldRules.h"

namespace scramble {

void RankingObject::Register(ComponentRegistry& registry) {
    // CheckLineUp looks up both strings; with either renamed here alone, it rejects line-ups.
    registry.Register<RankingObject>("RankingObject")
        .Field("spawnPositionRankList", &RankingObject::spawnPositionRankList)
        .Field("indexOfPlayer", &RankingObject::indexOfPlayer, Rules::Between(0, 29));
}

}  // namespace scramble
