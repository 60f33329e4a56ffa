/*
 * Gathers the mover module's registrations in one call, so a caller needs only the registry.
 */
#include "platform/mover/MoverComponents.h"

#include "platform/mover/CharacterMover.h"
#include "platform/mover/GroundDetector.h"

namespace scramble {

void RegisterMoverComponents(ComponentRegistry& registry) {
    CharacterMover::Register(registry);
    GroundDetector::Register(registry);
}

}  // namespace scramble
