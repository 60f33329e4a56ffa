#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Registers the collider kinds, Rigidbody and HingeJoint with their authored fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace scramble
