/*
 * Runs a small state machine and eases one weight per pose slot towards the current state. Play,
 * SetTrigger and the graph's transitions all change state through Enter, which restarts stateTime.
 * Update counts the time, takes transitions and then moves the weights, so a transition shows in
 * the weights of the same frame.
 */
#include "platform/anim/Animator.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>

#include "platform/anim/AnimatorGraph.h"
#include "platform/scene/Engine.h"

namespace scramble {

const AnimatorGraph* Animator::Graph() const {
    const auto* installed = GetEngine().GetSystem<AnimatorGraphs>();
    return installed ? &installed->Graph() : nullptr;
}

void Animator::Start() {
    StartIfNeeded();
}

// Called from Update as well, so a graph installed after Start still supplies its first state. A
// state already entered by Play or SetTrigger is kept.
void Animator::StartIfNeeded() {
    if (!state.empty()) return;
    const AnimatorGraph* graph = Graph();
    std::string_view first = !defaultState.empty() ? std::string_view(defaultState)
                             : graph               ? graph->DefaultState()
                                                   : std::string_view();
    if (!first.empty()) Enter(first);
}

void Animator::Enter(std::string_view next) {
    state = std::string(next);
    stateTime = 0;
}

void Animator::Update() {
    StartIfNeeded();
    float dt = GetEngine().GetTime().deltaTime;
    stateTime += dt;
    const AnimatorGraph* graph = Graph();
    size_t target = 0;
    if (graph) {
        // One pass in list order, testing the state as it changes: after A to B, a later B to C
        // entry with minSeconds 0 and its condition met is taken in the same frame, while an
        // earlier one waits for the next.
        for (const auto& t : graph->transitions)
            if (state == t.from && stateTime >= t.minSeconds &&
                (!t.when || GetBool(t.when->parameter) == t.when->value))
                Enter(t.to);
        target = graph->SlotOf(state);
        weights.resize(std::max<size_t>(1, graph->states.size()), 0.0f);
    }
    // Capped at 1 so that a long frame lands on the goal instead of overshooting: at blendSpeed
    // 10, a 0.02 s frame closes 0.2 of the gap and a 0.3 s frame all of it.
    float k = std::min(1.0f, blendSpeed * dt);
    for (size_t i = 0; i < weights.size(); ++i) {
        float goal = i == target ? 1.0f : 0.0f;
        weights[i] += (goal - weights[i]) * k;
    }
}

void Animator::Play(std::string_view s) {
    Enter(s);
}

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [n, v] : bools)
        if (n == name) {
            v = value;
            return;
        }
    bools.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [n, v] : bools)
        if (n == name) return v;
    return false;
}

void Animator::SetTrigger(std::string_view name) {
    const AnimatorGraph* graph = Graph();
    if (!graph || !graph->IsTrigger(name)) return;
    // The trigger's name is also the name of the state it enters.
    Enter(name);
    for (auto& [n, count] : triggers)
        if (n == name) {
            ++count;
            return;
        }
    triggers.emplace_back(std::string(name), 1);
}

int Animator::TriggerCount(std::string_view name) const {
    for (const auto& [n, count] : triggers)
        if (n == name) return count;
    return 0;
}

void Animator::Register(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("defaultState", &Animator::defaultState)
        .Field("blendSpeed", &Animator::blendSpeed, Rules::NotNegative());
}

}  // namespace scramble
