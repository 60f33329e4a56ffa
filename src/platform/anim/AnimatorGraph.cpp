/*
 * Name lookups over the graph's lists by linear scan, exact match only, plus the install step that
 * overwrites the graph held by an engine's existing AnimatorGraphs system, or adds that system
 * when the engine has none.
 */
#include "platform/anim/AnimatorGraph.h"

#include <algorithm>

namespace scramble {

size_t AnimatorGraph::SlotOf(std::string_view state) const {
    auto it = std::find(states.begin(), states.end(), state);
    return it == states.end() ? 0 : size_t(it - states.begin());
}

bool AnimatorGraph::IsTrigger(std::string_view name) const {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void AnimatorGraphs::Install(Engine& engine, AnimatorGraph graph) {
    if (auto* installed = engine.GetSystem<AnimatorGraphs>())
        installed->graph = std::move(graph);
    else
        engine.AddSystem(std::make_unique<AnimatorGraphs>(std::move(graph)));
}

}  // namespace scramble
