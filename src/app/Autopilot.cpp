#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "player/CheckpointObject.h"
#include "player/GoalObject.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

namespace {
// A waypoint counts as passed once the avatar is this far beyond it along the course.
constexpr float kPassedMargin = 0.75f;
// Closer than this to the spot it wants in an arena, the autopilot stands still.
constexpr float kArrivedRadius = 0.5f;
// How far ahead the floor is probed, and how far a jump carries (jump speed 8 against gravity 25 at
// a run of 5 units per second is about 3 units).
constexpr float kProbeAhead = 1.2f;
constexpr float kJumpReach = 2.8f;
constexpr float kProbeDepth = 3.5f;
// At an edge with nothing within reach, wait this long for a platform before jumping anyway.
constexpr float kEdgePatience = 2.5f;
// Headway is checked this often; less than kMinHeadway in that time while pushing means stuck.
constexpr float kProgressInterval = 0.5f;
constexpr float kMinHeadway = 0.35f;
constexpr float kJumpCooldown = 0.7f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

Vec3 Rotated(const Vec3& v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

bool FloorBelow(PhysicsWorld& physics, const Vec3& point) {
    RaycastHit hit;
    return physics.Raycast(point + Vec3{0, 1.0f, 0}, Vec3::Down(), kProbeDepth, hit);
}
}  // namespace

Autopilot::Autopilot(uint64_t seed) : random(seed ^ 0x9e3779b97f4a7c15ull) {}

float Autopilot::Draw(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

void Autopilot::LearnCourse(StageObject& stage) {
    course = &stage;
    SceneObject& root = stage.Object();
    Transform* axis = root.transform.Find("CamyTest");
    courseForward = axis ? Flat(axis->Forward()).Normalized() : Vec3::Forward();
    if (courseForward.Length() < 0.5f) courseForward = Vec3::Forward();
    isElimination = stage.isElimination;

    waypoints.clear();
    for (CheckpointObject* checkpoint : root.GetComponentsInChildren<CheckpointObject>())
        waypoints.push_back(checkpoint->Object().transform.Position());
    for (GoalObject* goal : root.GetComponentsInChildren<GoalObject>())
        waypoints.push_back(goal->Object().transform.Position());
    std::stable_sort(waypoints.begin(), waypoints.end(), [this](const Vec3& a, const Vec3& b) {
        return Dot(a, courseForward) < Dot(b, courseForward);
    });

    if (CheckpointObject* first = stage.firstCheckpointObject.Get()) {
        arenaCentre = first->Object().transform.Position();
        Vec3 size = first->Object().transform.LossyScale();
        arenaHalfSize = {std::abs(size.x) * 0.5f, 0, std::abs(size.z) * 0.5f};
    } else {
        arenaCentre = root.transform.Position();
        arenaHalfSize = {1, 0, 1};
    }

    style.wobbleDegrees = Draw(0, 40);
    style.hesitationRate = Draw(0, 0.35f);
    style.push = Draw(0.75f, 1.0f);
    wanderTarget = arenaCentre;
    nextWander = 0;
    hesitateUntil = -1;
    nextProgressCheck = 0;
    isStuck = false;
    edgeSince = -1;
}

Vec3 Autopilot::Heading(const Vec3& position, double now) {
    if (now < hesitateUntil) return {};
    Vec3 target;
    if (isElimination) {
        // Keep to the middle of the arena, drifting a little so as not to stand in one place.
        if (now >= nextWander) {
            wanderTarget = arenaCentre +
                           Vec3{Draw(-0.3f, 0.3f) * arenaHalfSize.x, 0, Draw(-0.3f, 0.3f) * arenaHalfSize.z};
            nextWander = now + Draw(2, 5);
        }
        target = wanderTarget;
        if (Flat(target - position).Length() < kArrivedRadius) return {};
    } else {
        if (waypoints.empty()) return courseForward * style.push;
        float along = Dot(position, courseForward);
        target = waypoints.back();
        for (const Vec3& point : waypoints)
            if (Dot(point, courseForward) > along + kPassedMargin) {
                target = point;
                break;
            }
    }
    Vec3 direction = Flat(target - position).Normalized();
    if (now >= nextWobble) {
        wobble = Draw(-style.wobbleDegrees, style.wobbleDegrees);
        nextWobble = now + Draw(0.3f, 1.0f);
    }
    return Rotated(direction, wobble) * style.push;
}

bool Autopilot::AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now) {
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics || heading.Length() < 0.1f) return false;
    Vec3 ahead = heading.Normalized();
    if (FloorBelow(*physics, position + ahead * kProbeAhead)) {
        edgeSince = -1;
        return false;
    }
    // The floor ends just ahead: jump when there is floor within reach, else wait for a platform to
    // come, and jump anyway when none does.
    if (FloorBelow(*physics, position + ahead * kJumpReach)) return true;
    if (edgeSince < 0) edgeSince = now;
    if (now - edgeSince >= kEdgePatience) return true;
    heading = {};
    return false;
}

void Autopilot::Press(Button* jump, double now) {
    if (!jump) return;
    jump->Click();
    lastJump = now;
    isStuck = false;
    edgeSince = -1;
    ++jumps;
}

void Autopilot::Release(Joystick* stick) {
    if (!isSteering) return;
    if (stick) stick->SetInput(0, 0);
    isSteering = false;
}

void Autopilot::Steer(Engine& engine) {
    StageManager* stages = StageManager::Existing();
    ControlPanel* controls = ControlPanel::Existing();
    PlayerManager* player = PlayerManager::Existing();
    Joystick* stick = controls ? controls->movementJoystick.Get() : nullptr;
    SceneObject* avatar = player ? player->characterObject.Get() : nullptr;
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!stages || !stages->hasStarted || !controls || !controls->IsActive() || !stick || !avatar ||
        !avatar->ActiveInHierarchy() || !stage) {
        Release(stick);
        return;
    }
    if (course.Get() != stage) LearnCourse(*stage);

    double now = engine.GetTime().time;
    float dt = engine.GetTime().deltaTime;
    Vec3 position = avatar->transform.Position();
    if (style.hesitationRate > 0 && now >= hesitateUntil && Draw(0, 1) < style.hesitationRate * dt)
        hesitateUntil = now + Draw(0.3f, 1.2f);
    Vec3 heading = Heading(position, now);
    auto* controller = avatar->GetComponent<SimpleCharacterController>();
    bool isGrounded = controller && now < controller->nextUngroundedTime;
    bool wantsJump = isGrounded && AtEdge(engine, position, heading, now);

    if (now >= nextProgressCheck) {
        isStuck = heading.Length() > 0.1f && nextProgressCheck > 0 &&
                  Flat(position - lastCheckedPosition).Length() < kMinHeadway;
        lastCheckedPosition = position;
        nextProgressCheck = now + kProgressInterval;
    }
    wantsJump = wantsJump || (isGrounded && isStuck);

    // The controller turns the joystick into a direction relative to its camera's forward on the
    // floor plane; the inverse of that turns the wanted heading back into the two stick values.
    SceneObject* camera = controller ? controller->cameraTransform.Get() : nullptr;
    Vec3 up = avatar->transform.Up();
    Vec3 forward = camera ? ProjectOnPlane(camera->transform.Forward(), up).Normalized() : Vec3::Forward();
    if (forward.Length() < 0.5f) forward = Vec3::Forward();
    Vec3 right = Cross(up, forward);
    stick->SetInput(Dot(heading, right), Dot(heading, forward));
    isSteering = true;

    if (wantsJump && now - lastJump >= kJumpCooldown) {
        Button* jump = nullptr;
        for (Button* button : controls->Object().GetComponentsInChildren<Button>(true))
            if (button->Object().name == "JumpButton") jump = button;
        Press(jump, now);
    }
}

}  // namespace scramble
