#include "bots/EnemyObject.h"

#include <cmath>

#include "flow/StageManager.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/Contestants.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/SeeSawObject.h"
#include "obstacles/TipToeAdd.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/ObjectManager.h"
#include "player/SimpleCharacterController.h"
#include "shell/Constants.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
/// -1, 0 or 1, each equally likely.
float Direction(Random& random) {
    return float(random.Range(-1, 2));
}

/// The stage being played, or nullptr between stages.
StageObject* CurrentStage() {
    StageManager* stages = StageManager::Existing();
    return stages ? stages->currentStageObject.Get() : nullptr;
}

bool HasStarted() {
    StageManager* stages = StageManager::Existing();
    return stages && stages->hasStarted;
}

constexpr float kMatchArrivalFraction = 1.0f / 3.0f;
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
    const bool guessing = stage && stage->stageName == Constants::Minigame6Name;
    const float arrival = guessing ? kGuessingFloorArrival : kArrival;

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
    ArriveUnderNavigation(dt);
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

void EnemyObject::ArriveUnderNavigation(float dt) {
    StageObject* stage = CurrentStage();
    if (!stage) return;
    const std::string& name = stage->stageName;
    Scene& scene = Object().GetScene();

    if (name == Constants::Minigame6Name) {
        TipToeAdd* path = scene.FindObjectOfType<TipToeAdd>();
        const int n = path ? int(path->tipToeObjectList.size()) : 0;
        if (n > 0 && tiptoeIndex < n - 1) {
            // Newer tiles have been found since: skip straight to the newest.
            tiptoeIndex = n - 1;
            navMeshAgent->SetDestination(path->GetRandomPosition(n - 1));
        } else if (n > 0 && tiptoeIndex == n - 1) {
            // Still the newest: wander about it until someone finds the next one.
            navMeshAgent->SetDestination(path->GetRandomPosition(tiptoeIndex));
        } else {
            navMeshAgent->SetEnabled(false);
            horizontalInput = 0;
            verticalInput = 0;
            MoveWithZeroInput(dt);
        }
        return;
    }
    if (Constants::IsMatchFloorStage(name)) {
        MatchLevelObject* floor = stage->Object().GetComponentInChildren<MatchLevelObject>();
        if (!floor) return;
        if (floor->isShowing) {
            SetRunning(FirstActiveAnimator(), false);
            return;
        }
        if (floor->matchGroundObjects.empty()) return;
        MatchGroundObject* tile = Technical::RandomIndex(floor->matchGroundObjects).Get();
        if (tile)
            navMeshAgent->SetDestination(
                Contestants::RandomPointOf(tile->GetTransform(), kMatchArrivalFraction));
        return;
    }
    if (name == Constants::Minigame12Name) {
        CoinRandom* coins = scene.FindObjectOfType<CoinRandom>();
        if (!coins || coins->coinObjects.empty()) return;
        // Any coin of the arena, taken or not: bots do not know which ones are gone.
        if (CoinObject* coin = Technical::RandomIndex(coins->coinObjects).Get())
            navMeshAgent->SetDestination(coin->GetTransform().Position());
        return;
    }
    if (name == Constants::Minigame14Name) {
        if (DaisyObject* daisy = scene.FindObjectOfType<DaisyObject>())
            navMeshAgent->SetDestination(daisy->GetTransform().Position());
        return;
    }
    // Any other stage: the bot stays at its destination under navigation.
}

void EnemyObject::MoveWithZeroInput(float dt) {
    if (simpleCharacterController) simpleCharacterController->UpdateMovement(Vec3::Zero(), dt);
}

void EnemyObject::SetRunning(Animator* animator, bool running) {
    if (animator) animator->SetBool("IsRunning", running);
}

Animator* EnemyObject::ControllerAnimator() {
    if (!simpleCharacterController) return nullptr;
    // The costume body is attached after the controller's creation step, so look again until found.
    if (!simpleCharacterController->animator)
        simpleCharacterController->animator = Object().GetComponentInChildren<Animator>();
    return simpleCharacterController->animator.Get();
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
    Random& random = GetEngine().GetRandom();
    const std::string& name = stage->stageName;
    if (Constants::IsMatchFloorStage(name)) {
        // The memory floors steer by destinations only; the inputs stay as they were.
        timer = 0.2f;
    } else if (name == Constants::Minigame7Name) {
        horizontalInput = Direction(random);
        verticalInput = Direction(random);
        timer = 0.1f;
    } else if (name == Constants::Minigame4Name) {
        horizontalInput = Direction(random);
        verticalInput = 1;
        timer = 0.1f;
    } else {
        horizontalInput = Direction(random);
        verticalInput = 1;
        timer = random.Range(2.0f, 5.0f);
    }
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
