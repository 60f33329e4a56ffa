// The component kinds of the stage courses' mechanisms, registered with their authored fields.
#include "obstacles/BombObject.h"
#include "obstacles/BombSummoner.h"
#include "obstacles/BounceObject.h"
#include "obstacles/BridgeObject.h"
#include "obstacles/CannonObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/DisappearPlatformObject.h"
#include "obstacles/GateObject.h"
#include "obstacles/HammerObject.h"
#include "obstacles/HammerSummoner.h"
#include "obstacles/HexagonGroupObject.h"
#include "obstacles/HexagonObject.h"
#include "obstacles/JumpObject.h"
#include "obstacles/JumpPushObject.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchIndicatorObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/PillowObject.h"
#include "obstacles/RandomDoorObject.h"
#include "obstacles/SeeSawObject.h"
#include "obstacles/SlowObject.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "obstacles/WindmillObject.h"
#include "shell/GameComponents.h"

namespace scramble {

// Calls each mechanism's static Register, which ties a type to a name string and to its authored
// fields. A new mechanism needs its include and its own call here. Live fields such as
// MatchLevelObject::thinkTimer are not registered and start from their member initialisers.
void RegisterObstacleComponents(ComponentRegistry& r) {
    // The floor, its tiles and its boards belong together: MatchLevelObject's registered lists
    // refer to the other two kinds.
    MatchLevelObject::Register(r);
    MatchGroundObject::Register(r);
    MatchIndicatorObject::Register(r);
    TipToeObject::Register(r);
    TipToeAdd::Register(r);
    DisappearPlatformObject::Register(r);
    RandomDoorObject::Register(r);
    HexagonGroupObject::Register(r);
    HexagonObject::Register(r);
    SeeSawObject::Register(r);
    BombObject::Register(r);
    BombSummoner::Register(r);
    HammerObject::Register(r);
    // The summoner's template is meant to carry a HammerObject, so the two kinds are used
    // together.
    HammerSummoner::Register(r);
    CannonObject::Register(r);
    BounceObject::Register(r);
    // Registers a name and no fields: the impulse is a compile-time constant, so it cannot be
    // authored per pad.
    JumpPushObject::Register(r);
    PillowObject::Register(r);
    SlowObject::Register(r);
    WindmillObject::Register(r);
    GateObject::Register(r);
    BridgeObject::Register(r);
    JumpObject::Register(r);
    DaisyObject::Register(r);
    CoinObject::Register(r);
    CoinRandom::Register(r);
}

}  // namespace scramble
