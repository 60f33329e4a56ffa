#pragma once
// Moves one contestant, the player's avatar or a bot: turns a two-axis input into a velocity
// relative to a reference camera, decides whether the character is grounded, applies jumping,
// gravity and the carry of moving platforms, turns the character towards its motion, drives the
// running and jumping animation, and hands the displacement to the character mover.
//
// The grounded state is not stored: it is derived each frame from nextUngroundedTime, which a safe
// ground contact pushes timeBeforeUngrounded into the future and a jump sets to -1, so a character
// can still jump just after walking off a ledge, yet a jump ungrounds it at once. A jump requested
// while airborne (isJump) waits for the first grounded frame, unless a respawn clears it first.
//
// A thrown contestant: pushes live in the rigid body and are spent by the mover before each physics
// step (see CharacterMover.h); this controller keeps steering and falling meanwhile.
#include <vector>

#include "platform/mover/GroundInfo.h"
#include "platform/mover/MoveContact.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Animator;
class CharacterMover;
class GroundDetector;
class MeshRenderer;
class MovingPlatform;

class SimpleCharacterController final : public Component {
public:
    /// A carry from a moving platform: a world offset and a turn about the character's up axis.
    struct PlatformDisplacement {
        Vec3 deltaPosition{};
        /// Degrees about the character's up axis.
        float deltaUpRotation = 0;
    };

    // Authored.
    /// Horizontal speed at full input, units per second; sticky surfaces set it to 2 and back to 5.
    float moveSpeed = 5;
    /// Upward speed a jump gives, units per second.
    float jumpSpeed = 8;
    /// Fastest turn, degrees per second.
    float rotationSpeed = 720;
    /// Acceleration along the character's up while airborne, units per second squared.
    float gravity = -25;
    Ref<CharacterMover> mover;
    Ref<GroundDetector> groundDetector;
    /// Debugging marker: green while grounded, blue while not. Optional.
    Ref<MeshRenderer> groundedIndicator;
    /// True on the player's avatar, false on bots.
    bool isPlayer = true;

    /// Lowest vertical speed while airborne, units per second.
    static constexpr float minVerticalSpeed = -12;
    /// Seconds a character still counts as grounded after its last safe ground contact.
    static constexpr float timeBeforeUngrounded = 0.1f;

    // Live state.
    /// Speed along the character's up direction, units per second.
    float verticalSpeed = 0;
    /// Game time (seconds) until which the character counts as grounded.
    float nextUngroundedTime = -1;
    /// Reference frame for input: the main camera for the player, "CamyTest" for bots.
    Ref<SceneObject> cameraTransform;
    /// Contacts of the mover's last move; made once with room for 10 and reused.
    std::vector<MoveContact> moveContacts;
    /// The worn costume body's animation controller; WearBody sets it, BodyAnimator reads it.
    Ref<Animator> animator;
    /// A pending jump request, set from outside (jump button, jump volumes, bots).
    bool isJump = false;
    /// Debugging: writes "SSS" on airborne frames of the floor minigames.
    bool getLog = false;

    SimpleCharacterController();
    void Awake() override;
    /// The player's step: reads the movement joystick while the stage runs.
    void Update() override;

    /// One frame of movement along a world direction (length up to 1), over deltaTime seconds.
    void UpdateMovement(const Vec3& moveDirection, float deltaTime);
    /// The world direction for joystick values x (right) and y (forward), relative to the camera.
    Vec3 CameraRelativeVectorFromInput(float x, float y) const;
    /// The downward speed that keeps the capsule on descending slopes (negative).
    float GroundClampSpeed() const;

    /// Puts the costume body `body` on `character`: a child at its origin, facing its way. The
    /// character's controller, if it has one, drives the body's animation controller from then on.
    /// The body worn before is the caller's to take off.
    static void WearBody(SceneObject& character, SceneObject& body);
    /// The animation controller of the body worn, also while the body is hidden; nullptr without one.
    Animator* BodyAnimator();

    static void Register(ComponentRegistry& registry);

private:
    void SetGroundedIndicatorColor(bool isGrounded);
    void RotateTowards(const Vec3& direction);
    void BounceDownIfTouchedCeiling();
    PlatformDisplacement GetPlatformDisplacementAtPoint(MovingPlatform& platform, const Vec3& point) const;
    void ApplyPlatformDisplacement(const PlatformDisplacement& d);
    void JumpNow();

    // What the controller reads of the rest of the game, kept in one place.
    static bool HasStageStarted();
    static bool IsFloorMinigame();
    static bool JumpButtonWentDown();
    bool IsBotNavigating() const;
    void StopBotNavigation();

    GroundInfo groundInfo;
};

}  // namespace scramble
