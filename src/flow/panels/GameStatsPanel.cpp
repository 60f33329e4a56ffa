/*
 * Fills the end-of-game screen from the player's current figures and marks how far the game went.
 * Opening with a round first shows the panel through the base Open, then writes the labels and
 * sets the round markers; the continue button leads to the main menu. Labels and markers absent
 * from the layout are skipped.
 */
#include "flow/panels/GameStatsPanel.h"

#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PanelButtons.h"
#include "player/PlayerManager.h"

namespace scramble {

void GameStatsPanel::Awake() {
    BaseStaticPanel<GameStatsPanel>::Awake();
    PanelButtons::Bind(Object(), "ContinueButton", [this] { OnContinue(); });
}

void GameStatsPanel::Open(int round) {
    Open();
    PlayerManager* player = PlayerManager::Instance();
    player->ActivePlayerAtStats();
    if (levelText) levelText->text = std::to_string(player->level);
    if (expImage) expImage->fillAmount = player->ExpPercent();
    if (winText) winText->text = std::to_string(player->winCount);
    if (moneyText) moneyText->text = std::to_string(player->money);

    // One marker per round reached; the end mark tells in which round a lost game ended.
    for (size_t k = 0; k < roundObject.size(); ++k) {
        SceneObject* marker = roundObject[k].Get();
        if (!marker) continue;
        marker->SetActive(int(k) < round);
        // The end mark is hidden on each marker first, since the panel is reused and an earlier
        // game may have left one showing.
        if (marker->transform.ChildCount() > 0) marker->transform.GetChild(0)->Object().SetActive(false);
    }
    // A champion gets no end mark. Rounds count from 1 and markers from 0, so a game lost in round
    // 2 lights markers 0 and 1 and puts the end mark on marker 1. The range check keeps round 0
    // from indexing before the first marker.
    if (!player->playerIsChampion && round >= 1 && size_t(round) <= roundObject.size())
        if (SceneObject* marker = roundObject[size_t(round - 1)].Get();
            marker && marker->transform.ChildCount() > 0)
            marker->transform.GetChild(0)->Object().SetActive(true);
}

void GameStatsPanel::OnContinue() {
    MainMenuPanel::Instance()->Open();
    Close();
}

void GameStatsPanel::Register(ComponentRegistry& registry) {
    registry.Register<GameStatsPanel>("GameStatsPanel")
        .Field("levelText", &GameStatsPanel::levelText)
        .Field("expImage", &GameStatsPanel::expImage)
        .Field("roundObject", &GameStatsPanel::roundObject)
        .Field("winText", &GameStatsPanel::winText)
        .Field("moneyText", &GameStatsPanel::moneyText);
}

}  // namespace scramble
