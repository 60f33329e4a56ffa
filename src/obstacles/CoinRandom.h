#pragma once
// The coin counter of the coin arena. Three coins report the player in the goal; the last coin of the
// stage, whoever takes it, reports one more goal: the player's if the player holds a coin, else a bot's.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class CoinObject;

class CoinRandom : public Component {
public:
    /// Coins the player needs to be reported in the goal.
    static constexpr int kPlayerCoinsToQualify = 3;

    // Authored.
    /// All coins of the stage, taken or not. Read by the bots.
    std::vector<Ref<CoinObject>> coinObjects;

    // Live state.
    /// Coins taken by the player.
    int playerCoins = 0;
    /// Coins taken by anyone.
    int coinsGotten = 0;

    /// The player took a coin.
    void AddPlayerCoins();
    /// A bot took a coin.
    void AddEnemyCoins();

    static void Register(ComponentRegistry& registry);

private:
    void ReportLastCoin();
};

}  // namespace scramble
