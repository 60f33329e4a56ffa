#pragma once
// The rules of each kind of minigame, in one place. Everything in the game that plays differently by
// minigame asks the stage's rules object rather than its name: how a bot steers and when it has
// arrived, where a navigation trigger without a destination sends a bot, whether the character
// controller treats the ground as a floor game, and how the autopilot reads the course.
//
// A stage's rules are looked up once, by its stage name, in the one table of MinigameRules.cpp (see
// StageObject::Rules). A name the table does not hold plays as a plain course: the plain race's rules,
// or the plain arena's for an elimination stage. Adding a minigame kind means a name in Constants,
// a row of the table and, when no existing kind fits, one rules class next to it (and an autopilot
// plan if no existing plan reads its course).
#include <string_view>

namespace scramble {

class EnemyObject;
class Random;
class StageObject;

class MinigameRules {
public:
    /// How the autopilot reads a course of this kind; each names one autopilot plan.
    enum class Plan { Race, Coins, Daisy, HiddenPath, MatchFloor, HexFloor, Arena };

    virtual ~MinigameRules() = default;

    /// New steering for a bot under input steering: its two inputs and its `timer` until the next
    /// draw. The plain rule: sideways -1, 0 or 1, forward, for 2 to 5 seconds.
    virtual void DrawSteering(EnemyObject& bot, Random& random) const;
    /// Remaining path length, in metres, at or below which a navigating bot has arrived.
    virtual float ArrivalDistance() const;
    /// A bot that stays under navigation has arrived (or is stuck and taken as arrived): its next
    /// destination. The plain rule keeps it where it is.
    virtual void Arrive(EnemyObject& bot, StageObject& stage, float deltaTime) const;
    /// A navigation trigger without a destination area has been entered by `bot`. `hasStarted`:
    /// the stage is running (else a target waits in the bot's `position` for the first running
    /// frame). The plain rule does nothing.
    virtual void SendFromTrigger(EnemyObject& bot, StageObject& stage, bool hasStarted) const;
    /// Whether a character in the air over this stage has left a floor game's floor: a bot that falls
    /// there gives up its navigation.
    virtual bool IsFloorGame() const { return false; }
    /// How the autopilot reads the course.
    virtual Plan AutopilotPlan() const = 0;

    /// The rules of the stage named `stageName` (exact, case-sensitive); for a name outside the table,
    /// the plain race's, or the plain arena's when `isElimination`.
    static const MinigameRules& For(std::string_view stageName, bool isElimination);
    /// Whether the table holds `stageName`.
    static bool Knows(std::string_view stageName);
};

}  // namespace scramble
