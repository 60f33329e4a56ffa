#include "flow/panels/MainMenuPanel.h"

#include "costumes/CostumePanel.h"
#include "flow/panels/PanelButtons.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"

namespace scramble {

void MainMenuPanel::Awake() {
    BaseStaticPanel<MainMenuPanel>::Awake();
    PanelButtons::Bind(Object(), "PlayButton", [this] { OnPlay(); });
    PanelButtons::Bind(Object(), "CostumeButton", [this] { OnCostume(); });
}

void MainMenuPanel::Open() {
    BaseStaticPanel<MainMenuPanel>::Open();
    AdManager* ads = AdManager::Instance();
    ads->OnInterstitialShow();
    ads->OnBannerShow();
    ShowFigures();
    PlayerManager* player = PlayerManager::Instance();
    AudioManager::Instance()->PlayMainClip();
    if (!isTest) {
        player->ActivePlayerAtMenu();
        return;
    }
    // The test switch shows the title and statistics screens once, without playing a game.
    player->Champion();
    Close();
    isTest = false;
}

void MainMenuPanel::ShowFigures() {
    PlayerManager* player = PlayerManager::Instance();
    if (winText) winText->text = std::to_string(player->winCount);
    if (moneyText) moneyText->text = std::to_string(player->money);
}

void MainMenuPanel::OnPlay() {
    OnCostume();
}

void MainMenuPanel::OnCostume() {
    // Reopening the store while its play press waits would run the store's opening again under a
    // game that is already starting.
    CostumePanel* store = CostumePanel::Instance();
    if (!store->isPlayPending) store->Open();
}

void MainMenuPanel::Register(ComponentRegistry& registry) {
    registry.Register<MainMenuPanel>("MainMenuPanel")
        .Field("winText", &MainMenuPanel::winText)
        .Field("moneyText", &MainMenuPanel::moneyText)
        .Field("isTest", &MainMenuPanel::isTest);
}

}  // namespace scramble
