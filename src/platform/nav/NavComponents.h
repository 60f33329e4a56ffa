#pragma once
// Registers the navigation component kinds (NavMeshSurface, NavSourceMarker, NavAgent) and their
// authored fields with the template loader.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace scramble
