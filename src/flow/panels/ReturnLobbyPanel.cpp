/*
 * Opening starts a sequence that, after a random pause, hides the ranking object, removes the
 * bots, opens the statistics for the current stage and closes this panel.
 */
#include "flow/panels/ReturnLobbyPanel.h"

#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "flow/panels/GameStatsPanel.h"

namespace scramble {

void ReturnLobbyPanel::Open() {
    BaseStaticPanel<ReturnLobbyPanel>::Open();
    StartSequence(Returning());
}

Sequence ReturnLobbyPanel::Returning() {
    co_await Seconds(GetEngine().GetRandom().Range(1.0f, 3.0f));
    StageManager* stages = StageManager::Instance();
    // The ranking object is optional; without one the sequence goes straight on.
    if (stages->rankingObject) stages->rankingObject->Object().SetActive(false);
    EnemyManager::Instance()->DestroyEnemies();
    GameStatsPanel::Instance()->Open(stages->currentStage);
    Close();
}

void ReturnLobbyPanel::Register(ComponentRegistry& registry) {
    registry.Register<ReturnLobbyPanel>("ReturnLobbyPanel");
}

}  // namespace scramble
