/*
 * A contestant's touch hides the coin and reports it to the CoinRandom at or above it, which
 * decides about goals. Other touches are ignored, and a coin without a counter still disappears.
 */
#include "obstacles/CoinObject.h"

#include "flow/RankManager.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/Contestants.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

CoinRandom* CoinObject::Counter() const {
    return Object().GetComponentInParent<CoinRandom>();
}

void CoinObject::OnTriggerEnter(Collider& other) {
    SceneObject& body = other.Object();
    if (Contestants::IsPlayer(body)) {
        Object().SetActive(false);
        // Counting comes first: on the third coin the goal is reported before the flag below is
        // set.
        if (CoinRandom* counter = Counter()) counter->AddPlayerCoins();
        // The first coin the player takes already counts the player in.
        if (RankManager* rank = RankManager::Instance()) rank->isPlayerQualified = true;
    } else if (Contestants::IsEnemy(body)) {
        Object().SetActive(false);
        if (CoinRandom* counter = Counter()) counter->AddEnemyCoins();
    }
}

void CoinObject::Register(ComponentRegistry& r) {
    r.Register<CoinObject>("CoinObject");
}

}  // namespace scramble
