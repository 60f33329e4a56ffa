#pragma once
// Keeps the score of the running round: qualifiers or drop-outs against the quota, whether the player
// is in or out, when the round ends and what its end leads to (next round, end of game, title).
#include "shell/MonoManager.h"

namespace scramble {

class RankManager : public MonoManager<RankManager> {
public:
    /// Contestants that reached the goal this round; never counted past the quota.
    int qualifiedPlayers = 0;
    /// Qualifier quota of the current race stage.
    int maxQualifiedPlayers = 30;
    /// Contestants that dropped out this round; never counted past the quota.
    int eliminatedPlayers = 0;
    /// Drop-out quota of the current elimination stage.
    int maxEliminatedPlayers = 30;
    /// Size of the field at the start of the current round.
    int totalPlayers = 0;
    /// The round has ended; reports are ignored until the next stage start.
    bool isEndGame = false;
    /// Race: the player reached the goal. Elimination: the player is still in.
    bool isPlayerQualified = false;
    /// The player is out of this round.
    bool playerEliminated = false;
    /// Seconds left until the round ends, while isWaiting.
    float waitTimer = 0;
    /// The round-end count-down runs.
    bool isWaiting = false;

    // Live state: what the last round ended with. The round end zeroes the counts in the same step,
    // so whoever reports on a round (the headless report, tests) reads them here.
    int lastQualifiedPlayers = 0;
    int lastEliminatedPlayers = 0;

    /// The player's standing, read from the two flags the way the round end and the line-up read it.
    /// In: both agree the player carries on (the title, the next field). Out: both agree the player
    /// is out (the line-up pushes the avatar off). Between the two (the flags disagree) the player is
    /// neither: the line-up keeps the avatar on its stand, but no title is won.
    bool IsPlayerIn() const { return isPlayerQualified && !playerEliminated; }
    bool IsPlayerOut() const { return !isPlayerQualified && playerEliminated; }

    /// Runs the round-end wait.
    void Update() override;

    /// A contestant reached the goal (true for the player).
    void InGoal(bool isPlayer);
    /// A contestant dropped out (true for the player).
    void InEliminate(bool isPlayer);
    /// The round ends.
    void EndGame();
    /// A stage starts: the round is open again and the player's flags are cleared.
    void StartStage();
    /// A new game: counts zeroed, flags cleared, a full field.
    void ResetStage();

    static void Register(ComponentRegistry& registry);

private:
    void StartWait(float seconds);
};

}  // namespace scramble
