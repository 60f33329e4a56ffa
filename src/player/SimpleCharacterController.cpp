/*
 * Turns a wanted direction into one frame of character motion. The player's frames start in
 * Update, which converts the joystick into a world direction; a bot's frames need another caller,
 * because Update returns early for it. Both meet in UpdateMovement, which settles grounding first,
 * then jumps, then vertical speed, then animation, turning and the move itself, so each step
 * builds on the one before. Two results carry over between frames: nextUngroundedTime keeps the
 * character grounded for a moment, and moveContacts lets the next airborne frame notice a ceiling
 * hit by the last move.
 */
#include "player/SimpleCharacterController.h"

#include "platform/scene/FieldRules.h"

#include <cmath>

#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/mover/CharacterMover.h"
#include "platform/mover/GroundDetector.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "player/MovingPlatform.h"

namespace scramble {

SimpleCharacterController::SimpleCharacterController() {
    moveContacts.reserve(10);
}

// References that are already set are kept, and only missing ones are looked up on the character's
// own object. If the camera or "CamyTest" is not found, cameraTransform stays empty and
// camera-relative input gives a zero direction.
void SimpleCharacterController::Awake() {
    if (!mover) mover = Object().GetComponent<CharacterMover>();
    if (!groundDetector) groundDetector = Object().GetComponent<GroundDetector>();
    if (isPlayer) {
        if (Camera* main = Camera::Main()) cameraTransform = &main->Object();
    } else {
        cameraTransform = Object().GetScene().Find("CamyTest");
    }
}

void SimpleCharacterController::Update() {
    // Before the stage starts the whole step is skipped, gravity and grounding included, not just
    // the input.
    if (!isPlayer || !HasStageStarted()) return;
    float x = 0, y = 0;
    if (ControlPanel* panel = ControlPanel::Instance())
        if (Joystick* stick = panel->movementJoystick.Get()) {
            x = stick->Horizontal();
            y = stick->Vertical();
        }
    // This runs even when no joystick was found: a zero direction still needs grounding, falling
    // and platform carry.
    UpdateMovement(CameraRelativeVectorFromInput(x, y), GetEngine().GetTime().deltaTime);
}

Vec3 SimpleCharacterController::CameraRelativeVectorFromInput(float x, float y) const {
    Vec3 up = GetTransform().Up();
    SceneObject* camera = cameraTransform.Get();
    // The camera's forward is flattened onto the character's ground plane and stretched back to
    // length 1, so its pitch does not slow the character. A camera tilted 60 degrees down leaves a
    // projection of 0.5, which would otherwise halve the forward speed.
    Vec3 forward = camera ? ProjectOnPlane(camera->transform.Forward(), up).Normalized() : Vec3::Zero();
    // The operand order matters: up (0,1,0) crossed with forward (0,0,1) gives (1,0,0), while the
    // reverse order would swap left and right.
    Vec3 right = Cross(up, forward);
    return right * x + forward * y;
}

// At full speed on the steepest walkable slope the ground drops by tan(angle) times the distance
// covered. With a 45 degree limit and moveSpeed 5 the result is -5. Without a mover the angle
// counts as 0 and nothing is added.
float SimpleCharacterController::GroundClampSpeed() const {
    CharacterMover* m = mover.Get();
    return -std::tan((m ? m->maxFloorAngle : 0) * kDegToRad) * moveSpeed;
}

void SimpleCharacterController::WearBody(SceneObject& character, SceneObject& body) {
    body.transform.SetParent(&character.transform, false);
    body.transform.SetLocalPosition({0, 0, 0});
    body.transform.SetLocalEulerAngles({0, 0, 0});
    if (auto* controller = character.GetComponent<SimpleCharacterController>())
        controller->animator = body.GetComponentInChildren<Animator>(true);
}

Animator* SimpleCharacterController::BodyAnimator() {
    // A body that came with the character, or was put on without WearBody, is found on first use.
    if (!animator) animator = Object().GetComponentInChildren<Animator>(true);
    return animator.Get();
}

void SimpleCharacterController::UpdateMovement(const Vec3& moveDirection, float deltaTime) {
    // Called for its side effect: it fills an empty animator, which the code below and JumpNow
    // read directly.
    BodyAnimator();
    CharacterMover* m = mover.Get();
    GroundDetector* detector = groundDetector.Get();
    Transform& t = GetTransform();
    Vec3 up = t.Up();
    double now = GetEngine().GetTime().time;

    Vec3 velocity = moveDirection * moveSpeed;
    // Without a detector this is false, so the character never becomes grounded and stays in the
    // airborne branch.
    bool groundDetected = detector && detector->DetectGround(groundInfo);
    // Safe grounding: walkable ground under a character that is not on its way up.
    if (groundDetected && groundInfo.isOnFloor && verticalSpeed < 0.1f)
        nextUngroundedTime = float(now + timeBeforeUngrounded);
    // A safe contact at 10.00 s keeps this true until just before 10.10 s, even on frames where
    // the detector finds nothing.
    bool isGrounded = now < nextUngroundedTime;
    SetGroundedIndicatorColor(isGrounded);

    if (isGrounded && (JumpButtonWentDown() || isJump)) {
        if (isPlayer || isJump) {
            JumpNow();
            // The jump frame must already take the airborne branch, since the grounded one would
            // set verticalSpeed back to 0 and cancel the jump.
            isGrounded = false;
        } else if (GetEngine().GetRandom().Range(0, 101) <= 50) {
            // A bot answers the button late and only sometimes, so that the field does not jump as one.
            float delay = GetEngine().GetRandom().Range(0.5f, 1.2f);
            // The call fires up to 1.2 seconds later, when the character may be gone, so the
            // callback holds a Ref and checks it instead of capturing this.
            Ref<SimpleCharacterController> self(this);
            GetEngine().GetTweens().DelayedCall(delay, [self] {
                if (SimpleCharacterController* c = self.Get()) c->JumpNow();
            });
        }
        isJump = false;
    }

    bool onPlatform = false;
    PlatformDisplacement carry;
    if (isGrounded) {
        if (m) {
            m->canClimbSteepSlopes = false;
            m->canClimbSteps = true;
        }
        // Clearing the speed here makes the next fall start from rest. Otherwise a character that
        // landed at -12 would leave the next ledge at that speed.
        verticalSpeed = 0;
        velocity += up * GroundClampSpeed();
        if (groundDetected && groundInfo.collider)
            if (auto* platform = groundInfo.collider->Object().GetComponent<MovingPlatform>()) {
                // The carry is measured before the move, from the contact point found this frame,
                // and applied after it, so the mover's own displacement does not contain it.
                carry = GetPlatformDisplacementAtPoint(*platform, groundInfo.point);
                onPlatform = true;
            }
    } else {
        if (m) {
            m->canClimbSteepSlopes = true;
            m->canClimbSteps = false;
        }
        BounceDownIfTouchedCeiling();
        // Gravity is added after any ceiling bounce and the fall is capped. With the default
        // values, falling from rest reaches the cap of -12 after 0.48 seconds.
        verticalSpeed = std::max(verticalSpeed + gravity * deltaTime, minVerticalSpeed);
        velocity += up * verticalSpeed;
        if (IsFloorMinigame()) {
            if (getLog) Log::Write("SSS");
            // An enabled navigation agent is switched off once its bot is airborne in a floor
            // minigame. From then on IsBotNavigating is false, so the running flag below is set
            // for this bot too.
            if (Object().CompareTag("Enemy") && IsBotNavigating()) StopBotNavigation();
        }
    }

    if (Object().CompareTag("Player") || (Object().CompareTag("Enemy") && !IsBotNavigating()))
        if (Animator* a = animator.Get())
            a->SetBool("IsRunning",
                       velocity.x > 0.1f || velocity.x < -0.1f || velocity.z > 0.1f || velocity.z < -0.1f);

    RotateTowards(velocity);
    if (m) m->Move(velocity * deltaTime, moveContacts);
    if (onPlatform) ApplyPlatformDisplacement(carry);
}

// The value -1 lies before any game time, so the grounded test fails at once. The ground still
// under the feet cannot renew it, because a safe contact needs verticalSpeed below 0.1; from 8
// with gravity -25 that takes about 0.32 seconds.
void SimpleCharacterController::JumpNow() {
    verticalSpeed = jumpSpeed;
    nextUngroundedTime = -1;
    if (Animator* a = animator.Get()) a->SetTrigger("Jump");
}

void SimpleCharacterController::SetGroundedIndicatorColor(bool isGrounded) {
    if (MeshRenderer* r = groundedIndicator.Get()) r->SetColor(isGrounded ? Color::Green() : Color::Blue());
}

// Only the part of the motion across the up axis counts, so falling or the ground clamp does not
// tip the character over. Below a length of 0.001 there is no usable heading and the current
// facing stays. At 720 degrees per second a 0.02 second frame turns at most 14.4 degrees.
void SimpleCharacterController::RotateTowards(const Vec3& direction) {
    Transform& t = GetTransform();
    Vec3 up = t.Up();
    Vec3 flat = ProjectOnPlane(direction, up);
    if (flat.SqrLength() < 0.000001f) return;
    Quat target = Quat::LookRotation(flat, up);
    t.SetRotation(
        scramble::RotateTowards(t.Rotation(), target, rotationSpeed * GetEngine().GetTime().deltaTime));
}

// A normal within about 45 degrees of straight down counts as a ceiling. A rise of 6 becomes a
// fall of 1.5. The loop stops at the first such contact, since a second one would flip the sign
// back to upward.
void SimpleCharacterController::BounceDownIfTouchedCeiling() {
    Vec3 up = GetTransform().Up();
    for (const MoveContact& c : moveContacts)
        if (Dot(c.normal, up) < -0.7f) {
            verticalSpeed *= -0.25f;
            return;
        }
}

SimpleCharacterController::PlatformDisplacement SimpleCharacterController::GetPlatformDisplacementAtPoint(
    MovingPlatform& platform, const Vec3& point) const {
    Vec3 dp;
    Quat dq;
    platform.GetDisplacement(dp, dq);
    Vec3 r = point - platform.GetTransform().Position();
    PlatformDisplacement d;
    // Turning the offset from the platform's origin shows where the contact point ends up. For r =
    // (2,0,0) and a half turn about up, dq * r is (-2,0,0), so the rider moves by (-4,0,0) plus
    // dp.
    d.deltaPosition = dp + dq * r - r;
    // A frame's turn is a fraction of a degree; the angle comes from atan2 because acos of a w this
    // close to 1 is off by a thousandth of a degree in float, which a rider would feel as drift.
    Quat q = dq.Normalized();
    // q and -q are the same rotation; choosing w >= 0 gives the short way round, at most 180
    // degrees.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    Vec3 axis{q.x, q.y, q.z};
    float angle = 2.0f * std::atan2(axis.Length(), q.w) * kRadToDeg;
    d.deltaUpRotation = Dot(axis, GetTransform().Up()) >= 0 ? angle : -angle;
    return d;
}

void SimpleCharacterController::ApplyPlatformDisplacement(const PlatformDisplacement& d) {
    Transform& t = GetTransform();
    t.Translate(d.deltaPosition);
    t.RotateAround(t.Up(), d.deltaUpRotation);
    // The transform was changed directly here, not through Move, so the mover's body has to be
    // brought in line with it.
    if (CharacterMover* m = mover.Get()) m->SyncBody();
}

// ---- the rest of the game ----

bool SimpleCharacterController::HasStageStarted() {
    StageManager* stages = StageManager::Instance();
    return stages && stages->hasStarted;
}

// Stages are recognised by their exact names, so renaming one of these also changes how airborne
// bots behave there. Without a current stage the answer is false.
bool SimpleCharacterController::IsFloorMinigame() {
    StageManager* stages = StageManager::Existing();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!stage) return false;
    const std::string& n = stage->stageName;
    return n == "Match Image" || n == "Guessing Floor" || n == "Color Guess" || n == "Shape Sharp";
}

bool SimpleCharacterController::JumpButtonWentDown() {
    Input* input = Input::Current();
    return input && input->GetButtonDown("Jump");
}

bool SimpleCharacterController::IsBotNavigating() const {
    EnemyObject* bot = Object().GetComponent<EnemyObject>();
    return bot && bot->navMeshAgent && bot->navMeshAgent->IsEnabled();
}

// Nothing in this class enables the agent again.
void SimpleCharacterController::StopBotNavigation() {
    if (EnemyObject* bot = Object().GetComponent<EnemyObject>())
        if (bot->navMeshAgent) bot->navMeshAgent->SetEnabled(false);
}

// The three speeds are registered as not negative; gravity has no such rule because its normal
// value is below zero.
void SimpleCharacterController::Register(ComponentRegistry& registry) {
    registry.Register<SimpleCharacterController>("SimpleCharacterController")
        .Field("moveSpeed", &SimpleCharacterController::moveSpeed, Rules::NotNegative())
        .Field("jumpSpeed", &SimpleCharacterController::jumpSpeed, Rules::NotNegative())
        .Field("rotationSpeed", &SimpleCharacterController::rotationSpeed, Rules::NotNegative())
        .Field("gravity", &SimpleCharacterController::gravity)
        .Field("mover", &SimpleCharacterController::mover)
        .Field("groundDetector", &SimpleCharacterController::groundDetector)
        .Field("groundedIndicator", &SimpleCharacterController::groundedIndicator)
        .Field("isPlayer", &SimpleCharacterController::isPlayer)
        .Field("isJump", &SimpleCharacterController::isJump)
        .Field("getLog", &SimpleCharacterController::getLog);
}

}  // namespace scramble
