#pragma once
// One bot: the record every part of the game reaches the bots through, and its behaviour on the
// courses (input steering, navigation, waiting for see-saws), keyed on the current stage's name.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class CheckpointObject;
class NavAgent;
class Rigidbody;
class SeeSawObject;
class SimpleCharacterController;

class EnemyObject : public Component {
public:
    /// Stand in the line-up; -1 until the first line-up assigns it.
    int enemyStandIndex = -1;
    /// Set for the bots that do not carry on into the next round.
    bool isEliminated = false;
    Rigidbody* rigidbody = nullptr;
    Ref<CheckpointObject> currentCheckpoint;
    Ref<SceneObject> currentBody;
    /// See-saws the bot waits for, shared with the jump trigger that handed them over.
    const std::vector<Ref<SeeSawObject>>* seeSawObjects = nullptr;
    SimpleCharacterController* simpleCharacterController = nullptr;
    NavAgent* navMeshAgent = nullptr;
    /// Reaching a navigation destination hands steering back to the random inputs.
    bool canCancelNavMesh = true;
    /// Index in the hidden-path list of the tile the bot is heading for.
    int tiptoeIndex = 0;
    /// Seconds until new steering is drawn.
    float timer = 5;
    float horizontalInput = 0;
    float verticalInput = 0;
    /// A destination waiting for the stage to start; (0, 0, 0) means none.
    Vec3 position;
    /// Writes "GET LOG" each navigating frame.
    bool getLog = false;

    void Awake() override;
    void Update() override;

    void UpdateMove();
    void ChooseImage();
    void RevertChoose();
    void ChanceJump();
    void Checkpoint(CheckpointObject& checkpoint);
    void Respawn();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
