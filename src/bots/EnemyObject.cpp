#include "bots/EnemyObject.h"

#include "flow/StageManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/ObjectManager.h"
#include "player/SimpleCharacterController.h"
#include "shell/Constants.h"

namespace scramble {

namespace {
/// -1, 0 or 1, each equally likely.
float Direction(Random& random) { return float(random.Range(-1, 2)); }
}  // namespace

void EnemyObject::Awake() {
    enemyStandIndex = -1;
    rigidbody = Object().GetComponentInChildren<Rigidbody>(true);
    simpleCharacterController = Object().GetComponentInChildren<SimpleCharacterController>(true);
    navMeshAgent = Object().GetComponentInChildren<NavAgent>(true);
}

void EnemyObject::Update() {
    StageManager* stages = StageManager::Instance();
    if (!stages || !stages->hasStarted) return;
    // Until bots steer for themselves they wait where they stand, but under the controller, so that
    // gravity, floors and moving platforms act on them as on everyone.
    if (simpleCharacterController) simpleCharacterController->UpdateMovement(Vec3{}, GetEngine().GetTime().deltaTime);
}

void EnemyObject::UpdateMove() {
    StageManager* stages = StageManager::Instance();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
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

void EnemyObject::ChooseImage() {}

void EnemyObject::RevertChoose() {}

void EnemyObject::ChanceJump() {}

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
