/*
 * Tallies taken coins and turns the counts into goal reports to the rank manager.
 */
#include "obstacles/CoinRandom.h"

#include "flow/RankManager.h"
#include "obstacles/CoinObject.h"

namespace scramble {

void CoinRandom::AddPlayerCoins() {
    ++playerCoins;
    ++coinsGotten;
    // Runs after both counts have risen, so a player's first coin counts even if it is the stage's
    // last.
    ReportLastCoin();
    // Stays true from the third coin on, so a fourth coin reports the player again.
    if (playerCoins >= kPlayerCoinsToQualify)
        if (RankManager* rank = RankManager::Instance()) rank->InGoal(true);
}

void CoinRandom::AddEnemyCoins() {
    ++coinsGotten;
    ReportLastCoin();
}

void CoinRandom::ReportLastCoin() {
    if (coinsGotten != int(coinObjects.size())) return;
    if (RankManager* rank = RankManager::Instance()) rank->InGoal(playerCoins > 0);
}

void CoinRandom::Register(ComponentRegistry& r) {
    r.Register<CoinRandom>("CoinRandom").Field("coinObjects", &CoinRandom::coinObjects);
}

}  // namespace scramble
