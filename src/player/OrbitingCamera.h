#pragma once
// The third-person camera of a stage: circles its target at a fixed distance, steered by the look
// joystick, after every other per-frame step so that it sees where the target ended up.
//
// Course geometry between the avatar's head and the orbit point pulls the lens in front of it, so
// the view never goes through a wall or a floor: in at once, and back out smoothly over a fraction
// of a second once the way is clear, so that a rotor sweeping past does not make it jump. Triggers
// and contestants never pull it in; contestants in the way or right at the lens fade out instead.
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class PhysicsWorld;

class OrbitingCamera : public Component {
public:
    // Authored.
    /// The followed character (the avatar).
    Ref<SceneObject> target;
    /// Distance from the target, world units.
    float distance = 5;
    /// Degrees per second at full joystick deflection.
    float sensitivity = 100;
    /// The player's inverted axes: the stick turns the yaw (horizontal) or the pitch (vertical)
    /// the other way. Set from the saved settings by the windowed front end.
    bool invertHorizontal = false;
    bool invertVertical = false;
    /// Height of the avatar's head above its target point: where the view sweeps start.
    float headHeight = 1.5f;
    /// Radius of the sphere kept clear around the lens.
    float collisionRadius = 0.25f;
    /// Seconds in which the lens covers most (95%) of its way back out once the view clears.
    float easeOutTime = 0.25f;
    /// Contestants this close to the lens or to the line of sight fade.
    float fadeRadius = 0.8f;
    /// How much of a faded contestant still shows, 0..1.
    float fadeOpacity = 0.3f;

    // Live state.
    /// Orbit yaw, degrees.
    float yRot = 0;
    /// Orbit pitch, degrees, kept within 0..75.
    float xRot = 20;
    /// World pose captured at creation, returned to by ResetCamera.
    Vec3 defPosition{};
    Vec3 defEuler{};
    /// Distance from the head to the lens along the line of sight; negative until the first frame.
    float viewDistance = -1;

    void Awake() override;
    void LateUpdate() override;

    /// One orbit step with joystick values in -1..1 over `deltaTime` seconds.
    void Orbit(float horizontal, float vertical, float deltaTime);
    /// Back to the load-time pose; the orbit angles stay as they are for the next stage.
    void ResetCamera();
    /// Fades the contestants (not the target) between the lens and the head or close to the lens,
    /// and brings back the ones faded before that no longer are. Only a picture shows it: whoever
    /// draws the view calls this before each picture (a headless game never does).
    void FadeContestants();

    static void Register(ComponentRegistry& registry);

private:
    /// Where the lens may go on its way out from the avatar (feet and up direction) to `wanted`: in
    /// front of course geometry, never inside it.
    Vec3 Collide(const Vec3& feet, const Vec3& up, const Vec3& wanted, float deltaTime);
    /// Whether the lens sphere at `point` would overlap course geometry.
    bool IsBlocked(PhysicsWorld& world, const Vec3& point);
    void Unfade();

    std::vector<Ref<MeshRenderer>> faded;
    std::vector<Ref<MeshRenderer>> fading;
    // Reused every frame so that the fade pass allocates nothing once warmed up.
    std::vector<Collider*> found;
    std::vector<MeshRenderer*> renderers;
};

}  // namespace scramble
