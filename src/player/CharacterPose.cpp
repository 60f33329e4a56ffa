#include "player/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "player/FigureAnimation.h"

namespace scramble {

namespace {

/// One state's pose at `t` seconds into it.
CharacterPose PoseAt(FigureState pose, float t) {
    CharacterPose p;
    switch (pose) {
        case FigureState::Idle: {
            // Slow breathing: a small rise and fall, arms drifting with it.
            float b = std::sin(t * 2.4f);
            p.bob = 0.012f * b;
            p.stretch = 1 + 0.018f * b;
            p.armL = {0, 0, -4 * b};
            p.armR = {0, 0, 4 * b};
            break;
        }
        case FigureState::Run: {
            // A stride of about 1.8 steps a second: legs and arms swing in opposition, the body
            // bobs twice per stride and leans into the run.
            float s = std::sin(t * 11.5f);
            p.legL = {-42 * s, 0, 0};
            p.legR = {42 * s, 0, 0};
            p.armL = {48 * s, 0, -8};
            p.armR = {-48 * s, 0, 8};
            p.bob = 0.09f * std::fabs(s);
            p.lean = 11;
            p.stretch = 1 + 0.03f * std::fabs(s);
            break;
        }
        case FigureState::Jump: {
            // Arms thrown up, one knee forward, stretched on the way up and settling after.
            float k = std::exp(-t * 3.0f);
            p.armL = {-20, 0, -125};
            p.armR = {-20, 0, 125};
            p.legL = {-38, 0, 0};
            p.legR = {18, 0, 0};
            p.stretch = 1 + 0.12f * k;
            p.lean = 4;
            break;
        }
        case FigureState::Falling: {
            // Flailing: arms waving high, legs kicking, leaning back.
            p.armL = {0, 0, -140 + 28 * std::sin(t * 17.0f)};
            p.armR = {0, 0, 140 + 28 * std::sin(t * 17.0f + 1.7f)};
            p.legL = {-32 * std::sin(t * 13.0f), 0, -6};
            p.legR = {32 * std::sin(t * 13.0f), 0, 6};
            p.lean = -12;
            break;
        }
        case FigureState::Excited: {
            // Hopping for joy with both arms up, waving; squashed as it lands.
            float h = std::fabs(std::sin(t * 6.0f));
            p.bob = 0.32f * h;
            p.stretch = 0.93f + 0.12f * h;
            p.armL = {0, 0, -140 + 22 * std::sin(t * 12.0f)};
            p.armR = {0, 0, 140 - 22 * std::sin(t * 12.0f)};
            p.legL = {-12 * h, 0, 0};
            p.legR = {-12 * h, 0, 0};
            break;
        }
        case FigureState::Count:
            break;
    }
    return p;
}

}  // namespace

CharacterPose CharacterPose::Of(const Animator& animator, float landed) {
    CharacterPose out;
    out.stretch = 0;
    float total = 0;
    float t = animator.StateTime();
    float weights[int(FigureState::Count)];
    for (int i = 0; i < int(FigureState::Count); ++i) weights[i] = animator.PoseWeight(size_t(i));
    landed = std::clamp(landed, 0.0f, 1.0f);
    float handedOver = weights[int(FigureState::Falling)] * landed;
    weights[int(FigureState::Falling)] -= handedOver;
    weights[int(animator.GetBool("IsRunning") ? FigureState::Run : FigureState::Idle)] += handedOver;
    // The state being left keeps moving on its own clock only briefly; the blend fades it out.
    for (int i = 0; i < int(FigureState::Count); ++i) {
        float w = weights[i];
        if (w < 0.002f) continue;
        CharacterPose p = PoseAt(FigureState(i), t);
        out.bob += p.bob * w;
        out.lean += p.lean * w;
        out.stretch += p.stretch * w;
        out.armL = out.armL + p.armL * w;
        out.armR = out.armR + p.armR * w;
        out.legL = out.legL + p.legL * w;
        out.legR = out.legR + p.legR * w;
        total += w;
    }
    if (total <= 0) return CharacterPose{};
    float inv = 1 / total;
    out.bob *= inv, out.lean *= inv, out.stretch *= inv;
    out.armL = out.armL * inv, out.armR = out.armR * inv, out.legL = out.legL * inv,
    out.legR = out.legR * inv;
    return out;
}

CharacterPose::Part CharacterPose::PartOf(std::string_view name) {
    if (name == "ArmL") return Part::ArmL;
    if (name == "ArmR") return Part::ArmR;
    if (name == "LegL") return Part::LegL;
    if (name == "LegR") return Part::LegR;
    return Part::Body;
}

Vec3 CharacterPose::BodyScale() const {
    float s = stretch > 0.01f ? stretch : 1;
    float widen = 1 / std::sqrt(s);
    return {widen, s, widen};
}

Quat CharacterPose::LimbRotation(Part part) const {
    switch (part) {
        case Part::ArmL:
            return Quat::Euler(armL);
        case Part::ArmR:
            return Quat::Euler(armR);
        case Part::LegL:
            return Quat::Euler(legL);
        case Part::LegR:
            return Quat::Euler(legR);
        case Part::Body:
            break;
    }
    return Quat::Identity();
}

float LandingWatch::Landed(const Animator& key, float worldY, std::optional<Vec3> bodyVelocity, double now) {
    bool thrown = bodyVelocity && bodyVelocity->Length() > 0.6f;
    auto it = watched.find(&key);
    if (it == watched.end()) {
        // First sight: a fall that has just begun, or a body in flight, is falling; anything else
        // has been standing since before it was first drawn.
        bool justFell = key.CurrentState() == "Falling" && key.StateTime() < 0.2f;
        bool falling = thrown || justFell;
        watched.emplace(&key, Watched{worldY, now, falling ? now : -1e9, falling ? 0.0f : 1.0f});
        return falling ? 0.0f : 1.0f;
    }
    Watched& w = it->second;
    double dt = now - w.seen;
    if (dt > 0) {
        float vy = float((worldY - w.y) / dt);
        if (thrown || vy < -kFallSpeed) w.lastDescent = now;
        float target = now - w.lastDescent < kHold ? 0.0f : 1.0f;
        // Settle over about a fifth of a second, like the animator's own blends.
        w.landed += (target - w.landed) * std::min(1.0f, float(dt) * 8.0f);
        w.y = worldY;
        w.seen = now;
    }
    return w.landed;
}

void LandingWatch::Forget(double now) {
    for (auto it = watched.begin(); it != watched.end();)
        it = now - it->second.seen > 1.0 ? watched.erase(it) : std::next(it);
}

}  // namespace scramble
