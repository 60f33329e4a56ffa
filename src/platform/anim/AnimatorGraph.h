#pragma once
// The states an Animator moves between, as data the game hands to the engine: an ordered list of
// state names (the first is where an animator starts; a state's index is its pose weight slot), the
// triggers (each enters the state of its own name) and the transitions, tried in list order once a
// frame, each against the state as it then is. Every animator of an engine plays the one graph
// AnimatorGraphs installs there.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"

namespace scramble {

struct AnimatorGraph {
    /// A bool parameter a transition waits for.
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        std::string from;
        std::string to;
        /// None: taken whatever the parameters say.
        std::optional<Condition> when;
        /// Seconds the animator must have spent in `from` first.
        float minSeconds = 0;
    };

    std::vector<std::string> states;
    std::vector<std::string> triggers;
    std::vector<Transition> transitions;

    /// The state an animator starts in; "" for a graph without states.
    std::string_view DefaultState() const { return states.empty() ? std::string_view() : states.front(); }
    /// The weight slot of a state; 0 for a name the graph does not list.
    size_t SlotOf(std::string_view state) const;
    bool IsTrigger(std::string_view name) const;
};

/// The engine's animator graph, which every Animator of the engine plays.
class AnimatorGraphs : public EngineSystem {
public:
    explicit AnimatorGraphs(AnimatorGraph graph) : graph(std::move(graph)) {}
    /// Gives `engine` the graph its animators play, replacing any installed before.
    static void Install(Engine& engine, AnimatorGraph graph);
    const AnimatorGraph& Graph() const { return graph; }

private:
    AnimatorGraph graph;
};

}  // namespace scramble
