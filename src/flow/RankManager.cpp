#include "flow/RankManager.h"

#include "platform/scene/FieldRules.h"

#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "flow/panels/RoundOverPanel.h"
#include "flow/panels/WaitingPanel.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerManager.h"
#include "shell/Constants.h"
#include "shell/GameManager.h"

namespace scramble {

namespace {
// What reaching a round is worth when the game does not end in the title (the title pays its own).
struct RoundAward {
    int experience;
    int money;
};
constexpr RoundAward kRoundAwards[] = {{40, 20}, {100, 50}, {180, 90}};

bool IsTesting() {
    GameManager* gm = GameManager::Existing();
    return gm && gm->isTesting;
}
}  // namespace

void RankManager::Update() {
    if (!isWaiting) return;
    waitTimer -= GetEngine().GetTime().deltaTime;
    if (waitTimer <= 0) EndGame();
}

void RankManager::StartWait(float seconds) {
    isWaiting = true;
    waitTimer = seconds;
}

void RankManager::InGoal(bool isPlayer) {
    if (isEndGame) return;
    if (isPlayer) isPlayerQualified = true;
    if (qualifiedPlayers < maxQualifiedPlayers) ++qualifiedPlayers;

    if (qualifiedPlayers < maxQualifiedPlayers) {
        // Once the player is home there is no reason to keep them waiting for the whole field; every
        // arrival after that redraws the wait, so the round ends some seconds after the last one.
        if (isPlayerQualified) StartWait(IsTesting() ? 1.2f : GetEngine().GetRandom().Range(7.0f, 15.0f));
        return;
    }
    if (isPlayerQualified) {
        EndGame();
        return;
    }
    // The quota filled without the player. Each further report opens the notice again; the first
    // EndGame cancels the continuations still pending, so the round still ends once.
    playerEliminated = true;
    EliminatePanel::Instance()->Open([] { RankManager::Instance()->EndGame(); });
}

void RankManager::InEliminate(bool isPlayer) {
    if (isEndGame) return;
    bool outOnEntry = playerEliminated;
    if (!outOnEntry) {
        // A bot dropping out shows the player is still in; once the player is out, the flags stay.
        isPlayerQualified = !isPlayer;
        if (isPlayer) playerEliminated = true;
    }
    if (eliminatedPlayers < maxEliminatedPlayers) ++eliminatedPlayers;

    if (eliminatedPlayers < maxEliminatedPlayers || outOnEntry || !isPlayerQualified) {
        if (!isPlayerQualified) StartWait(1);
        return;
    }
    // The player has survived the quota. Later drop-outs while the notice shows change nothing, so
    // that the one-second wait is not restarted by stragglers.
    if (QualifiedPanel::Instance()->IsActive()) return;
    if (StageManager::Instance()->currentStage != 3) QualifiedPanel::Instance()->Open();
    StartWait(1);
}

void RankManager::EndGame() {
    // Everything pending belongs to the round that is ending: notices' delays, repeated eliminated
    // continuations, respawns, obstacle tweens. What is scheduled from here on runs normally.
    GetEngine().GetTweens().CancelAll();

    isWaiting = false;
    isEndGame = true;
    StageManager* stages = StageManager::Instance();
    stages->hasStarted = false;

    int round = stages->currentStage;
    bool title =
        IsPlayerIn() && (qualifiedPlayers == 1 || eliminatedPlayers == totalPlayers - 1) && round == 3;
    if (title) {
        RoundOverPanel::Instance()->Open([] { PlayerManager::Instance()->Champion(); });
    } else {
        if (round == 3) {
            EnemyManager::Instance()->DestroyEnemies();
            RoundOverPanel::Instance()->Open([] {
                StageManager::Instance()->EndStage();
                ReturnLobbyPanel::Instance()->Open();
            });
        } else {
            RoundOverPanel::Instance()->Open([] { StageManager::Instance()->NextRoundCinematic(); });
        }
        if (round >= 1 && round <= 3) {
            PlayerManager* player = PlayerManager::Instance();
            player->AddExperience(kRoundAwards[round - 1].experience);
            player->AddMoney(kRoundAwards[round - 1].money);
        }
    }

    // The quota, not the count reached, sizes the next field.
    StageObject* stage = stages->currentStageObject.Get();
    if (stage && stage->isElimination)
        totalPlayers -= maxEliminatedPlayers;
    else
        totalPlayers = maxQualifiedPlayers;
    lastQualifiedPlayers = qualifiedPlayers;
    lastEliminatedPlayers = eliminatedPlayers;
    qualifiedPlayers = 0;
    eliminatedPlayers = 0;

    RankPanel::Instance()->Close();
    WaitingPanel::Instance()->Close();
    QualifiedPanel::Instance()->Close();
    EliminatePanel::Instance()->Close();
    ControlPanel::Instance()->Close();
}

void RankManager::StartStage() {
    isEndGame = false;
    isPlayerQualified = false;
    playerEliminated = false;
}

void RankManager::ResetStage() {
    isPlayerQualified = false;
    playerEliminated = false;
    eliminatedPlayers = 0;
    qualifiedPlayers = 0;
    totalPlayers = Constants::FieldSize;
}

void RankManager::Register(ComponentRegistry& registry) {
    registry.Register<RankManager>("RankManager")
        .Field("qualifiedPlayers", &RankManager::qualifiedPlayers, Rules::NotNegative())
        .Field("maxQualifiedPlayers", &RankManager::maxQualifiedPlayers, Rules::NotNegative())
        .Field("eliminatedPlayers", &RankManager::eliminatedPlayers, Rules::NotNegative())
        .Field("maxEliminatedPlayers", &RankManager::maxEliminatedPlayers, Rules::NotNegative())
        .Field("totalPlayers", &RankManager::totalPlayers, Rules::NotNegative());
}

}  // namespace scramble
