#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Registers Animator with its authored fields.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace scramble
