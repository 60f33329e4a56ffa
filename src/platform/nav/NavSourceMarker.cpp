#include "platform/nav/NavSourceMarker.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace scramble {

void NavSourceMarker::OnEnable() {
    // Looked up at every switch-on rather than once, so a marker re-parented while off feeds the
    // surface it is under now.
    surface = Object().GetComponentInParent<NavMeshSurface>();
    if (!surface) {
        Log::Diag("nav", "marker on '" + Object().name +
                             "' has no NavMeshSurface above it and is ignored; put one on the stage's root");
        return;
    }
    NavigationSystem::Of(GetEngine()).AddSource(*this, *surface);
}

void NavSourceMarker::OnDisable() {
    if (!surface) return;
    if (auto* system = GetEngine().GetSystem<NavigationSystem>()) system->RemoveSource(*this);
    surface = nullptr;
}

void NavSourceMarker::Refresh() {
    if (!surface) return;
    NavMeshSurface* s = surface;
    auto& system = NavigationSystem::Of(GetEngine());
    system.RemoveSource(*this);
    system.AddSource(*this, *s);
}

void NavSourceMarker::Register(ComponentRegistry& r) {
    r.Register<NavSourceMarker>("NavSourceMarker");
}

}  // namespace scramble
