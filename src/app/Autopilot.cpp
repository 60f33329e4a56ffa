#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/ArenaPlan.h"
#include "app/autopilot/CoinsPlan.h"
#include "app/autopilot/DaisyPlan.h"
#include "app/autopilot/HexFloorPlan.h"
#include "app/autopilot/HiddenPathPlan.h"
#include "app/autopilot/MatchFloorPlan.h"
#include "app/autopilot/RacePlan.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

using autopilot::Flat;
using autopilot::FloorBelow;
using autopilot::Rotated;

namespace {
// How far ahead the floor is probed, and how far a jump carries (jump speed 8 against gravity 25 at
// a run of 5 units per second is about 3 units).
constexpr float kProbeAhead = 1.2f;
constexpr float kJumpReach = 2.8f;
// At an edge with nothing within reach, a racer waits this long for a platform before jumping anyway.
constexpr float kEdgePatience = 2.5f;
// Headway is checked this often; less than kMinHeadway in that time while pushing means stuck.
constexpr float kProgressInterval = 0.5f;
constexpr float kMinHeadway = 0.35f;
constexpr float kJumpCooldown = 0.7f;
}  // namespace

Autopilot::Autopilot(uint64_t seed) : random(seed ^ 0x9e3779b97f4a7c15ull) {}

Autopilot::~Autopilot() = default;

float Autopilot::Draw(float low, float high) {
    return random.Range(low, high);
}

std::unique_ptr<AutopilotPlan> Autopilot::MakePlan(Plan kind, const AutopilotCourse& course,
                                                   const AutopilotStyle& style, Random& random,
                                                   Engine& engine) {
    switch (kind) {
        case Plan::Race:
            return std::make_unique<RacePlan>(course, style, random);
        case Plan::Coins:
            return std::make_unique<CoinsPlan>(course, style, random);
        case Plan::Daisy:
            return std::make_unique<DaisyPlan>(course, style, random);
        case Plan::HiddenPath:
            return std::make_unique<HiddenPathPlan>(course, style, random);
        case Plan::MatchFloor:
            return std::make_unique<MatchFloorPlan>(course, style, random);
        case Plan::HexFloor:
            return std::make_unique<HexFloorPlan>(course, style, random);
        case Plan::Arena:
            return std::make_unique<ArenaPlan>(course, style, random, engine);
    }
    return std::make_unique<RacePlan>(course, style, random);
}

void Autopilot::LearnCourse(Engine& engine, StageObject& stage) {
    course = &stage;
    AutopilotCourse read = AutopilotCourse::Read(stage);
    style.wobbleDegrees = Draw(0, 40);
    style.hesitationRate = Draw(0, 0.35f);
    style.push = Draw(0.75f, 1.0f);
    style.reaction = Draw(0.15f, 0.8f);
    style.memory = Draw(0.3f, 0.95f);
    style.patience = Draw(1.0f, 4.0f);
    style.barMiss = Draw(0.02f, 0.12f);
    planKind = stage.Rules().AutopilotPlan();
    plan = MakePlan(planKind, read, style, random, engine);
    checks = {};
}

Vec3 Autopilot::Towards(const Vec3& position, const Vec3& target, double now, float arrivedRadius) {
    Vec3 offset = Flat(target - position);
    if (offset.Length() < std::max(arrivedRadius, 0.05f)) return {};
    if (now >= nextWobble) {
        wobble = Draw(-style.wobbleDegrees, style.wobbleDegrees);
        nextWobble = now + Draw(0.3f, 1.0f);
    }
    // Close to a spot it means to stand on, a player aims with care.
    float care = arrivedRadius > 0 ? std::clamp(offset.Length() / 3.0f, 0.2f, 1.0f) : 1.0f;
    return Rotated(offset.Normalized(), wobble * care) * style.push;
}

Vec3 Autopilot::Heading(Engine& engine, const Vec3& position, double now) {
    if (now < checks.hesitateUntil) return {};
    std::optional<AutopilotGoal> goal = plan->Goal(engine, position, now);
    if (!goal) return {};
    return Towards(position, goal->target, now, goal->arrivedRadius);
}

bool Autopilot::AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now) {
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics || heading.Length() < 0.1f) return false;
    Vec3 ahead = heading.Normalized();
    if (FloorBelow(*physics, position + ahead * kProbeAhead)) {
        checks.edgeSince = -1;
        return false;
    }
    // The floor ends just ahead: jump when there is floor within reach; otherwise the plan says
    // whether to wait, to wait and then jump anyway, or to keep going.
    if (FloorBelow(*physics, position + ahead * kJumpReach)) return true;
    if (checks.edgeSince < 0) checks.edgeSince = now;
    const AutopilotPlan::EdgeRule rule = plan->AtEdge();
    if (rule == AutopilotPlan::EdgeRule::JumpAfterWaiting && now - checks.edgeSince >= kEdgePatience)
        return true;
    if (rule == AutopilotPlan::EdgeRule::KeepGoing) return false;
    heading = {};
    return false;
}

void Autopilot::Press(Button* jump, double now) {
    if (!jump) return;
    jump->Click();
    lastJump = now;
    checks.isStuck = false;
    checks.edgeSince = -1;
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
    // A player looks at a course from the moment it shows: the match floor flashes before the
    // count-down ends.
    if (stage && !stage->Object().ActiveInHierarchy()) stage = nullptr;
    if (stage && course.Get() != stage) LearnCourse(engine, *stage);
    if (stage) plan->Watch();
    if (!stages || !stages->hasStarted || !controls || !controls->IsActive() || !stick || !avatar ||
        !avatar->ActiveInHierarchy() || !stage) {
        Release(stick);
        return;
    }

    double now = engine.GetTime().time;
    float dt = engine.GetTime().deltaTime;
    Vec3 position = avatar->transform.Position();
    if (style.hesitationRate > 0 && now >= checks.hesitateUntil && Draw(0, 1) < style.hesitationRate * dt)
        checks.hesitateUntil = now + Draw(0.3f, 1.2f);
    Vec3 heading = Heading(engine, position, now);
    auto* controller = avatar->GetComponent<SimpleCharacterController>();
    bool isGrounded = controller && now < controller->nextUngroundedTime;
    bool wantsJump = isGrounded && AtEdge(engine, position, heading, now);
    // Asked every frame: a plan that watches for something coming keeps its reading up to date.
    if (plan->WantsJump(engine, position, isGrounded)) wantsJump = true;

    if (now >= checks.nextProgressCheck) {
        checks.isStuck = heading.Length() > 0.1f && checks.nextProgressCheck > 0 &&
                         Flat(position - checks.lastCheckedPosition).Length() < kMinHeadway;
        checks.lastCheckedPosition = position;
        checks.nextProgressCheck = now + kProgressInterval;
    }
    wantsJump = wantsJump || (isGrounded && checks.isStuck);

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
