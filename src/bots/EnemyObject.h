#pragma once
// One bot: the record every part of the game reaches the bots through, and its behaviour on the
// courses; what differs by minigame it asks of the current stage's rules (MinigameRules).
//
// A bot does not plan a route. Each frame it is in one of three ways of moving: input steering
// (joystick-like inputs fed to the controller, redrawn on a timer), navigation (its agent walks it
// to a destination while the controller runs with zero input, so gravity, ground and jumps keep
// working) or waiting (zero input: a see-saw ahead is tilted). Course triggers, the minigames' own
// objects and the rules of this class switch between them.
//
// Who moves the bot. The character mover owns the position (see CharacterMover.h) and only the
// controller moves it. The agent steers: at each navigation step (after Update, before physics) it
// works out the horizontal velocity that follows its path from where the body stands, and in the
// next frame's Update the controller, given no input of its own, walks at that velocity. So a
// navigating bot costs one collide-and-slide a frame like any contestant, and walls, steps, canMove,
// gravity, platforms and jumps act on it exactly as on a steering bot. The agent keeps no position of
// its own and reads the transform at every step, so a respawn, a push or a platform ride moves the
// agent with the body, and it re-plans from where the body is.
//
// Hooks: Awake finds the rigid body, controller and agent and takes the agent's steps over; Update is
// the per-frame behaviour and does nothing at all until the stage manager's hasStarted is set.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Animator;
class CheckpointObject;
class NavAgent;
class Rigidbody;
class SeeSawObject;
class SimpleCharacterController;

class EnemyObject : public Component {
public:
    /// Remaining path length, in metres, at or below which a navigating bot has arrived: the wider one
    /// on the hidden path, where tiles are large and the trail moves on, the other everywhere else.
    static constexpr float kHiddenPathArrival = 0.8f;
    static constexpr float kArrival = 0.1f;
    /// A see-saw whose hinge angle lies strictly within this many degrees either side of level can be
    /// crossed; at exactly this angle it counts as tilted.
    static constexpr float kLevelSeeSawAngle = 30;
    /// A draw from 0 to 100 at most this makes a chance jump: 81 chances in 101.
    static constexpr int kChanceJumpThreshold = 80;
    /// A draw from 0 to 100 at most this sends a choosing bot to a matching tile: 51 chances in 101.
    static constexpr int kMatchTileThreshold = 50;
    /// A navigating bot whose remaining distance has not shrunk by kStallProgress metres for this many
    /// seconds is stuck (held by a crowd, by something the walkable surface does not know, or off the
    /// surface): it is taken as arrived where it stands, so it gives up its agent when it may and
    /// otherwise takes its stage's next destination, or plans its way again.
    static constexpr float kStallSeconds = 2.5f;
    static constexpr float kStallProgress = 0.25f;
    /// A remaining distance that grows by more than this at once is a new way (a respawn, a push, a
    /// detour round a dropped tile): the watch starts again from there.
    static constexpr float kStallSetback = 1.0f;

    // Authored and set by the roster.
    /// Stand in the line-up; -1 until the first line-up assigns it.
    int enemyStandIndex = -1;
    /// Set for the bots that do not carry on into the next round.
    bool isEliminated = false;
    /// The bot's physics body (the first one on the bot or its children).
    Rigidbody* rigidbody = nullptr;
    Ref<CheckpointObject> currentCheckpoint;
    /// The costume body under the bot.
    Ref<SceneObject> currentBody;
    /// See-saws the bot waits for, shared with the jump trigger that handed them over (not a copy);
    /// nullptr when the bot waits for none.
    const std::vector<Ref<SeeSawObject>>* seeSawObjects = nullptr;
    SimpleCharacterController* simpleCharacterController = nullptr;
    NavAgent* navMeshAgent = nullptr;
    /// true: reaching a navigation destination hands steering back to the random inputs; false: the
    /// bot stays under navigation and picks its next destination by the stage's rule.
    bool canCancelNavMesh = true;
    /// Index in the hidden-path list of the tile the bot is heading for.
    int tiptoeIndex = 0;
    /// Seconds until new steering is drawn.
    float timer = 5;
    /// Sideways steering input, -1 to 1.
    float horizontalInput = 0;
    /// Forward steering input (along "CamyTest"), -1 to 1.
    float verticalInput = 0;
    /// A destination waiting for the stage to start; (0, 0, 0) means none.
    Vec3 position;
    /// Writes "GET LOG" to the debug log on each navigating frame.
    bool getLog = false;

    void Awake() override;
    void Update() override;

    /// Draws new steering inputs and timer by the current stage's rules; nothing without a stage.
    void UpdateMove();
    /// The match floor's choice phase has begun: head for a tile, a matching one about half the time.
    void ChooseImage();
    /// The match floor's choice phase has ended. It changes nothing: the floor itself drops the bots
    /// that chose wrong.
    void RevertChoose();
    /// A chance-jump volume: back to input steering, and jump with 81 chances in 101 (otherwise a
    /// pending jump request is cancelled).
    void ChanceJump();
    /// Makes `checkpoint` current unless it already is, and tells the object manager's hook.
    void Checkpoint(CheckpointObject& checkpoint);
    /// Stops the body, forgets the see-saws and respawns at the current checkpoint.
    void Respawn();

    /// Enables the agent and heads for `point`. Used by the bot's rules and its course triggers.
    void HeadFor(const Vec3& point);
    /// A frame of the controller with no input: gravity, ground and platforms still act.
    void MoveWithZeroInput(float deltaTime);
    /// Sets the running animation of `animator`, if there is one.
    void SetRunning(Animator* animator, bool running);
    /// The first active animation controller on the bot or its children; none while the costume body
    /// is hidden by a respawn.
    Animator* FirstActiveAnimator() const;

    static void Register(ComponentRegistry& registry);

private:
    /// Step 1 of the frame: true while the bot must wait for a see-saw (and has waited this frame).
    bool WaitForSeeSaw(float deltaTime);
    /// Step 5 of the frame: following the agent, and what happens on arrival.
    void Navigate(float deltaTime);
    /// Watches a navigating bot's progress; true once it has made none for kStallSeconds.
    bool Stalled(float remaining, float deltaTime);
    /// The controller's animation controller (looked up again while the body has none yet).
    Animator* ControllerAnimator();
    bool AgentEnabled() const;

    // Live state of the progress watch (see kStallSeconds): off while the bot is not navigating.
    bool stallWatch = false;
    Vec3 stallDestination;
    float stallBest = 0;
    float stallClock = 0;
};

}  // namespace scramble
