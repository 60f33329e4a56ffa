#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Registers CharacterMover and GroundDetector with their authored fields.
void RegisterMoverComponents(ComponentRegistry& registry);

}  // namespace scramble
