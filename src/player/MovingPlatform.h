#pragma once
// A course platform that shuttles between two waypoints while turning, and reports the displacement
// it makes in a frame so that characters standing on it are carried exactly as far.
//
// The displacement of a frame is computed once, by whichever asks first (the platform's own step
// or a character on it), so the platform and every rider agree however the per-frame steps are
// ordered; a rider asking after the platform has moved gets the next frame's displacement, which
// the platform then uses in its own next step.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class MovingPlatform final : public Component {
public:
    // Authored.
    /// Travel speed towards the current waypoint, units per second.
    float speed = 2;
    /// Round variant: the platform's rotation is set absolutely each frame (see UpdateDisplacement).
    bool isRound = false;
    /// Turning rate, degrees per second.
    float angularSpeed = 1;
    /// First waypoint; the platform's first child when not authored.
    Ref<SceneObject> start;
    /// Second waypoint; the platform's second child when not authored.
    Ref<SceneObject> end;

    // Live state.
    /// This frame's position change, world units.
    Vec3 deltaPosition{};
    /// This frame's rotation change (round variant: the new absolute rotation).
    Quat deltaRotation{};
    /// True while heading for `end`.
    bool isMovingForward = true;
    /// This frame's displacement has been computed and not yet applied.
    bool isDisplacementUpdated = false;

    void Start() override;
    void Update() override;

    /// The world position of the waypoint being headed for.
    Vec3 CurrentDestination() const;
    /// The parent's up direction if the platform has a parent, else its own.
    Vec3 UpDirection() const;
    void UpdateDisplacement(float deltaTime);
    /// This frame's displacement, computed first if nobody has asked yet this frame.
    void GetDisplacement(Vec3& position, Quat& rotation);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
