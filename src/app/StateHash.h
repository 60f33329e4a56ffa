#pragma once
// A fingerprint of a run's state: the clock, the round's counts, the player's figures and the name,
// activity and world placement of every object in the scene. Two runs with the same seed and inputs
// must give the same value frame for frame; a headless run prints it at its end.
#include <cstdint>

namespace scramble {

class Engine;

/// FNV-1a over the state of `engine` and the game's managers.
uint64_t StateHash(Engine& engine);

}  // namespace scramble
