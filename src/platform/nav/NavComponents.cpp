/*
 * Passes the registry to the surface, the marker and the agent in turn; each adds its own kind.
 */
#include "platform/nav/NavComponents.h"

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"

namespace scramble {

void RegisterNavComponents(ComponentRegistry& registry) {
    NavMeshSurface::Register(registry);
    NavSourceMarker::Register(registry);
    NavAgent::Register(registry);
}

}  // namespace scramble
