#pragma once
// A character's animation controller, as data: the current state, its parameters, and a smoothed
// weight per pose slot that the renderer blends procedural poses with. Nothing here draws.
//
// The states, triggers and transitions are the game's (AnimatorGraph): an animator plays the one
// installed in its engine. A trigger fires once: it enters its state when it is set and
// leaves nothing pending. An animator without a graph keeps whatever state it is put in, and its
// weights move towards slot 0.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct AnimatorGraph;

class Animator : public Component {
public:
    // Authored.
    /// The state played when the animator starts; "" for its graph's first.
    std::string defaultState;
    /// How quickly pose weights follow the state: the remaining gap shrinks by this share per second
    /// (times the frame time). [Limit: > 0]
    float blendSpeed = 10;

    void Start() override;
    void Update() override;

    /// Switches to a state at once.
    void Play(std::string_view state);
    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view name) const;
    /// Enters the state of a trigger the graph names; other names are ignored.
    void SetTrigger(std::string_view name);

    const std::string& CurrentState() const { return state; }
    /// Seconds since the current state began.
    float StateTime() const { return stateTime; }
    /// Smoothed weight of the pose in `slot` (a state's index in the graph), 0..1; the weights move
    /// towards 1 for the current state's slot. 0 for a slot past the graph's states.
    float PoseWeight(size_t slot) const { return slot < weights.size() ? weights[slot] : 0.0f; }
    /// How many times a trigger has fired since creation (for tests and debugging overlays).
    int TriggerCount(std::string_view name) const;

    static void Register(ComponentRegistry& registry);

private:
    /// The engine's graph; null when none is installed.
    const AnimatorGraph* Graph() const;
    void StartIfNeeded();
    void Enter(std::string_view next);

    std::string state;
    float stateTime = 0;
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::pair<std::string, int>> triggers;
    std::vector<float> weights = {1};
};

}  // namespace scramble
