#pragma once
// A coin of the coin arena: taken by the first contestant to touch it, counted by its CoinRandom.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class CoinRandom;

class CoinObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    /// The CoinRandom on this coin's object or its nearest ancestor that has one.
    CoinRandom* Counter() const;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
