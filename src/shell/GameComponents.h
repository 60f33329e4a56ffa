#pragma once
// Every component kind of the game and of the platform, registered once at start-up (the app and the
// tests call RegisterAllComponents before loading any template). Each folder registers its own kinds.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

void RegisterShellComponents(ComponentRegistry& registry);
void RegisterFlowComponents(ComponentRegistry& registry);
void RegisterPlayerComponents(ComponentRegistry& registry);
void RegisterBotComponents(ComponentRegistry& registry);
void RegisterObstacleComponents(ComponentRegistry& registry);
void RegisterCostumeComponents(ComponentRegistry& registry);
void RegisterServiceComponents(ComponentRegistry& registry);

/// Platform and game kinds; safe to call more than once.
void RegisterAllComponents();

}  // namespace scramble
