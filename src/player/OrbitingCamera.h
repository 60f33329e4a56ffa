#pragma once
// The third-person camera of a stage: circles its target at a fixed distance, steered by the look
// joystick, after every other per-frame step so that it sees where the target ended up.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class OrbitingCamera : public Component {
public:
    // Authored.
    /// The followed character (the avatar).
    Ref<SceneObject> target;
    /// Distance from the target, world units.
    float distance = 5;
    /// Degrees per second at full joystick deflection.
    float sensitivity = 100;

    // Live state.
    /// Orbit yaw, degrees.
    float yRot = 0;
    /// Orbit pitch, degrees, kept within 0..75.
    float xRot = 20;
    /// World pose captured at creation, returned to by ResetCamera.
    Vec3 defPosition{};
    Vec3 defEuler{};

    void Awake() override;
    void LateUpdate() override;

    /// One orbit step with joystick values in -1..1 over `deltaTime` seconds.
    void Orbit(float horizontal, float vertical, float deltaTime);
    /// Back to the load-time pose; the orbit angles stay as they are for the next stage.
    void ResetCamera();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
