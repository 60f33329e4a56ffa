#pragma once
// A character's animation controller, as data: the current state, its parameters, and a smoothed
// weight per pose that the renderer blends procedural poses with. Nothing here draws.
//
// States: "Idle" and "Run" (picked by the "IsRunning" bool while neither jumping nor falling),
// "Jump" (the "Jump" trigger; back to Idle/Run after jumpDuration), "Falling" (trigger or Play; held
// until something else is played) and "Excited" (Play only). A trigger fires once: it changes the
// state when it is set and leaves nothing pending.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

enum class AnimPose { Idle, Run, Jump, Falling, Excited, Count };

class Animator : public Component {
public:
    // Authored.
    /// The state played when the animator starts.
    std::string defaultState = "Idle";
    /// How quickly pose weights follow the state: the remaining gap shrinks by this share per second
    /// (times the frame time). [Limit: > 0]
    float blendSpeed = 10;
    /// Seconds the jump pose holds before running or idling again.
    float jumpDuration = 0.6f;

    void Start() override;
    void Update() override;

    /// Switches to a state at once ("Idle", "Run", "Jump", "Falling", "Excited").
    void Play(std::string_view state);
    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view name) const;
    /// "Jump" plays the jump pose, "Falling" the falling state; other names are ignored.
    void SetTrigger(std::string_view name);

    const std::string& CurrentState() const { return state; }
    /// Seconds since the current state began.
    float StateTime() const { return stateTime; }
    /// Smoothed weight of a pose, 0..1; the weights move towards 1 for the current state's pose.
    float PoseWeight(AnimPose pose) const { return weights[size_t(pose)]; }
    /// How many times a trigger has fired since creation (for tests and debugging overlays).
    int TriggerCount(std::string_view name) const;

    static void Register(ComponentRegistry& registry);

private:
    void Enter(std::string_view next);
    AnimPose PoseOf(std::string_view s) const;

    std::string state;
    float stateTime = 0;
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::pair<std::string, int>> triggers;
    float weights[size_t(AnimPose::Count)] = {1, 0, 0, 0, 0};
};

}  // namespace scramble
