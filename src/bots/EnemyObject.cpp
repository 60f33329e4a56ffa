#include "bots/EnemyObject.h"

#include <cmath>

#include "flow/MinigameRules.h"
#include "flow/StageManager.h"
#include "obstacles/Contestants.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/SeeSawObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/ObjectManager.h"
#include "player/SimpleCharacterController.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
/// The stage being played, or nullptr between stages.
StageObject* CurrentStage() {
    StageManager* stages = StageManager::Existing();
    return stages ? stages->currentStageObject.Get() : nullptr;
}

bool HasStarted() {
    StageManager* stages = StageManager::Existing();
    return stages && stages->hasStarted;
}

constexpr float kChooseFraction = 0.5f;
}  // namespace

void EnemyObject::Awake() {
    enemyStandIndex = -1;
    rigidbody = Object().GetComponentInChildren<Rigidbody>(true);
    simpleCharacterController = Object().GetComponentInChildren<SimpleCharacterController>(true);
    navMeshAgent = Object().GetComponentInChildren<NavAgent>(true);
    // The agent only steers: its step is taken by the controller (see Navigate), so the agent must
    // not place the body itself, which it does when it has no motor.
    if (navMeshAgent) navMeshAgent->motor = [](const Vec3&) {};
}

bool EnemyObject::AgentEnabled() const {
    return navMeshAgent && navMeshAgent->IsEnabled();
}

void EnemyObject::Update() {
    // Before the start the bot does nothing at all: no movement, no timer.
    if (!HasStarted()) {
        stallWatch = false;
        return;
    }
    const float dt = GetEngine().GetTime().deltaTime;

    if (WaitForSeeSaw(dt)) {
        stallWatch = false;
        return;
    }

    timer -= dt;
    if (timer <= 0 && canCancelNavMesh && !AgentEnabled()) UpdateMove();

    // A destination handed over during the count-down is applied on the first running frame.
    if (position != Vec3::Zero()) {
        HeadFor(position);
        position = Vec3::Zero();
    }

    if (!AgentEnabled()) {
        stallWatch = false;
        if (!simpleCharacterController) return;
        Vec3 direction =
            simpleCharacterController->CameraRelativeVectorFromInput(horizontalInput, verticalInput);
        simpleCharacterController->UpdateMovement(direction, dt);
        return;
    }
    Navigate(dt);
}

bool EnemyObject::WaitForSeeSaw(float dt) {
    if (!seeSawObjects || seeSawObjects->empty()) return false;
    for (const Ref<SeeSawObject>& entry : *seeSawObjects) {
        const SeeSawObject* seeSaw = entry.Get();
        if (!seeSaw) continue;
        float angle = seeSaw->HingeAngle();
        if (angle > -kLevelSeeSawAngle && angle < kLevelSeeSawAngle) {
            UpdateMove();
            return false;
        }
    }
    horizontalInput = 0;
    verticalInput = 0;
    MoveWithZeroInput(dt);
    return true;
}

void EnemyObject::Navigate(float dt) {
    if (getLog) Log::Write("GET LOG");
    StageObject* stage = CurrentStage();
    const float arrival = stage ? stage->Rules().ArrivalDistance() : kArrival;

    const float remaining = navMeshAgent->RemainingDistance();
    if (remaining > arrival && !Stalled(remaining, dt)) {
        SetRunning(ControllerAnimator(), true);
        // The controller gets no input of its own; it walks at the velocity the agent asked for at
        // its last step. One collide-and-slide a frame, as for any contestant, with gravity, ground,
        // steps, platforms and jumps acting on the bot as on everyone.
        if (simpleCharacterController) {
            const float speed = simpleCharacterController->moveSpeed;
            const Vec3 path = speed > 0 ? navMeshAgent->Velocity() / speed : Vec3::Zero();
            simpleCharacterController->UpdateMovement(path, dt);
        }
        return;
    }
    // Arrived, or stuck where it stands and taken as arrived there.
    const bool stuck = remaining > arrival;
    stallWatch = false;
    if (canCancelNavMesh) {
        // Steering goes back to the inputs the bot last had; no move this frame.
        navMeshAgent->SetEnabled(false);
        SetRunning(ControllerAnimator(), false);
        return;
    }
    const Vec3 before = navMeshAgent->Destination();
    if (stage) stage->Rules().Arrive(*this, *stage, dt);
    // A stage rule that keeps the bot where it is would leave a stuck bot stuck: it plans its way to
    // the same point again from where it now stands, round whatever held it if the surface knows it.
    if (stuck && AgentEnabled() && navMeshAgent->Destination() == before)
        navMeshAgent->SetDestination(before);
}

bool EnemyObject::Stalled(float remaining, float dt) {
    const Vec3 destination = navMeshAgent->Destination();
    if (!stallWatch || destination != stallDestination) {
        stallWatch = true;
        stallDestination = destination;
        stallBest = remaining;
        stallClock = 0;
        return false;
    }
    stallClock += dt;
    // Infinity (no way known yet: off the surface, in the air) is no progress; the first finite
    // distance after it, a clear gain or a large setback starts the watch again.
    if (std::isfinite(remaining) && (!std::isfinite(stallBest) || remaining < stallBest - kStallProgress ||
                                     remaining > stallBest + kStallSetback)) {
        stallBest = remaining;
        stallClock = 0;
    }
    return stallClock >= kStallSeconds;
}

void EnemyObject::MoveWithZeroInput(float dt) {
    if (simpleCharacterController) simpleCharacterController->UpdateMovement(Vec3::Zero(), dt);
}

void EnemyObject::SetRunning(Animator* animator, bool running) {
    if (animator) animator->SetBool("IsRunning", running);
}

Animator* EnemyObject::ControllerAnimator() {
    return simpleCharacterController ? simpleCharacterController->BodyAnimator() : nullptr;
}

Animator* EnemyObject::FirstActiveAnimator() const {
    return Object().GetComponentInChildren<Animator>();
}

void EnemyObject::HeadFor(const Vec3& point) {
    if (!navMeshAgent) return;
    navMeshAgent->SetEnabled(true);
    navMeshAgent->SetDestination(point);
}

void EnemyObject::UpdateMove() {
    StageObject* stage = CurrentStage();
    if (!stage) return;
    stage->Rules().DrawSteering(*this, GetEngine().GetRandom());
}

void EnemyObject::ChooseImage() {
    StageObject* stage = CurrentStage();
    MatchLevelObject* floor = stage ? stage->Object().GetComponentInChildren<MatchLevelObject>() : nullptr;
    if (!floor) return;
    Random& random = GetEngine().GetRandom();
    // The draw is made whatever the lists hold, so that one bot's choice never shifts the next one's.
    const bool toMatch = random.Range(0, 101) <= kMatchTileThreshold;
    const auto& from = toMatch && !floor->matchList.empty() ? floor->matchList : floor->matchGroundObjects;
    if (from.empty()) return;
    MatchGroundObject* tile = Technical::RandomIndex(from).Get();
    if (!tile) return;
    HeadFor(Contestants::RandomPointOf(tile->GetTransform(), kChooseFraction));
    canCancelNavMesh = false;
    // A bot whose body is hidden by a respawn has no active animation controller; it still chooses.
    SetRunning(FirstActiveAnimator(), true);
}

void EnemyObject::RevertChoose() {}

void EnemyObject::ChanceJump() {
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    const bool jump = GetEngine().GetRandom().Range(0, 101) <= kChanceJumpThreshold;
    if (simpleCharacterController) simpleCharacterController->isJump = jump;
}

void EnemyObject::Checkpoint(CheckpointObject& checkpoint) {
    if (currentCheckpoint == &checkpoint) return;
    currentCheckpoint = &checkpoint;
    if (ObjectManager* hook = ObjectManager::Instance()) hook->GetCheckpoint(GetTransform());
}

void EnemyObject::Respawn() {
    if (rigidbody) rigidbody->SetVelocity({});
    seeSawObjects = nullptr;
    if (CheckpointObject* checkpoint = currentCheckpoint.Get()) checkpoint->Respawn(*this);
}

void EnemyObject::Register(ComponentRegistry& registry) {
    registry.Register<EnemyObject>("EnemyObject")
        .Field("canCancelNavMesh", &EnemyObject::canCancelNavMesh)
        .Field("timer", &EnemyObject::timer)
        .Field("getLog", &EnemyObject::getLog);
}

}  // namespace scramble
