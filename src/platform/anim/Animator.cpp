#include "platform/anim/Animator.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace scramble {

void Animator::Start() {
    if (state.empty()) Enter(defaultState);
}

void Animator::Enter(std::string_view next) {
    state = std::string(next);
    stateTime = 0;
}

AnimPose Animator::PoseOf(std::string_view s) const {
    if (s == "Run") return AnimPose::Run;
    if (s == "Jump") return AnimPose::Jump;
    if (s == "Falling") return AnimPose::Falling;
    if (s == "Excited") return AnimPose::Excited;
    return AnimPose::Idle;
}

void Animator::Update() {
    if (state.empty()) Enter(defaultState);
    float dt = GetEngine().GetTime().deltaTime;
    stateTime += dt;
    bool running = GetBool("IsRunning");
    if (state == "Jump" && stateTime >= jumpDuration) Enter(running ? "Run" : "Idle");
    if (state == "Idle" && running) Enter("Run");
    if (state == "Run" && !running) Enter("Idle");
    AnimPose target = PoseOf(state);
    float k = std::min(1.0f, blendSpeed * dt);
    for (size_t i = 0; i < size_t(AnimPose::Count); ++i) {
        float goal = i == size_t(target) ? 1.0f : 0.0f;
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
    bool known = name == "Jump" || name == "Falling";
    if (!known) return;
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
        .Field("blendSpeed", &Animator::blendSpeed, Rules::NotNegative())
        .Field("jumpDuration", &Animator::jumpDuration, Rules::Positive());
}

}  // namespace scramble
