#include "costumes/CostumePanel.h"

#include <functional>

#include "costumes/CostumeManager.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PanelButtons.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "shell/PlayerPrefs.h"

namespace scramble {

namespace {

constexpr float kPlayDelay = 0.05f;

// Every descendant of `root`, depth first, but not `root` itself: the camera that draws the store's
// model renders only this layer.
void RecursionLayer(SceneObject& root, int layer) {
    for (Transform* child : root.transform.Children()) {
        child->Object().layer = layer;
        RecursionLayer(child->Object(), layer);
    }
}

}  // namespace

void CostumePanel::Awake() {
    BaseStaticPanel<CostumePanel>::Awake();
    PanelButtons::Bind(Object(), "NextButton", [this] { OnNext(); });
    PanelButtons::Bind(Object(), "PreviousButton", [this] { OnPrevious(); });
    PanelButtons::Bind(Object(), "BuyButton", [this] { OnBuy(); });
    PanelButtons::Bind(Object(), "PlayButton", [this] { OnPlay(); });
}

void CostumePanel::Update() {
    if (Input* input = Input::Current(); input && input->GetKeyDown(Key::Escape)) Close();
}

void CostumePanel::Open() {
    BaseStaticPanel<CostumePanel>::Open();
    PlayerManager* player = PlayerManager::Instance();
    if (winText) winText->text = std::to_string(player->winCount);
    if (moneyText) moneyText->text = std::to_string(player->money);
    CostumeManager* costumes = CostumeManager::Instance();
    // A fresh run would otherwise start on the first costume, and its play button would take off a
    // costume bought in an earlier run; later openings keep the costume last paged to.
    if (!hasOpened) {
        hasOpened = true;
        for (size_t i = 0; i < costumes->costumeObjects.size(); ++i)
            if (costumes->costumeObjects[i].id == player->costumeKey) index = static_cast<int>(i);
    }
    currentKey = costumes->costumeObjects[index].id;
    InstantiateObject();
    ShowMarkers();
    AdManager::Instance()->OnInterstitialShow();
}

void CostumePanel::Close() {
    BaseStaticPanel<CostumePanel>::Close();
    // A purchase changed the money while the menu was hidden beneath the store.
    if (MainMenuPanel* menu = MainMenuPanel::Existing(); menu && menu->IsActive()) menu->ShowFigures();
}

void CostumePanel::OnNext() {
    index = (index + 1) % static_cast<int>(CostumeManager::Instance()->costumeObjects.size());
    ShowIndex();
}

void CostumePanel::OnPrevious() {
    --index;
    if (index < 0) index = static_cast<int>(CostumeManager::Instance()->costumeObjects.size()) - 1;
    ShowIndex();
}

void CostumePanel::ShowIndex() {
    CostumeManager* costumes = CostumeManager::Instance();
    if (auto shown = costumeObjectDict.find(currentKey); shown != costumeObjectDict.end() && shown->second)
        shown->second->SetActive(false);
    currentKey = costumes->costumeObjects[index].id;
    WritePriceLine();
    InstantiateObject();
    ShowMarkers();
}

void CostumePanel::UpdateUnlock() {
    currentKey = CostumeManager::Instance()->costumeObjects[index].id;
    WritePriceLine();
    ShowMarkers();
}

void CostumePanel::ShowMarkers() {
    if (lockImageObject) lockImageObject->SetActive(!CostumeManager::Instance()->IsUnlock(currentKey));
    if (wornImageObject) wornImageObject->SetActive(PlayerManager::Instance()->costumeKey == currentKey);
}

void CostumePanel::OnBuy() {
    PlayerManager* player = PlayerManager::Instance();
    if (!lockImageObject || !lockImageObject->ActiveSelf()) {
        player->SaveCostume(currentKey);
        ShowMarkers();
        return;
    }
    // Asking the price also makes this the costume a rewarded video would unlock.
    int cost = CostumeManager::Instance()->GetCostumeCost(currentKey);
    if (!player->IsEnough(cost)) {
        AdManager::Instance()->OnRewardShow();
        return;
    }
    lockImageObject->SetActive(false);
    // Paid, unlocked and worn in one transaction: a crash between the writes would otherwise keep the
    // money and lose the costume, or leave it worn but locked so the next CHOOSE charges again.
    PlayerPrefs::Atomically([&] {
        player->DeductMoney(cost);
        player->SaveCostume(currentKey);
    });
    ShowMarkers();
    if (winText) winText->text = std::to_string(player->winCount);
    if (moneyText) moneyText->text = std::to_string(player->money);
}

void CostumePanel::OnPlay() {
    // A second press before the first one's call would start a second joining sequence and fill the
    // field twice over.
    if (isPlayPending) return;
    isPlayPending = true;
    if (!lockImageObject || !lockImageObject->ActiveSelf()) {
        PlayerManager::Instance()->SaveCostume(currentKey);
        ShowMarkers();
    }
    GetEngine().GetTweens().DelayedCall(
        kPlayDelay,
        [this] {
            isPlayPending = false;
            JoiningPanel::Instance()->Open();
            MainMenuPanel::Instance()->Close();
            Close();
        },
        &Object());
}

void CostumePanel::InstantiateObject() {
    if (auto cached = costumeObjectDict.find(currentKey);
        cached != costumeObjectDict.end() && cached->second) {
        cached->second->SetActive(true);
        return;
    }
    CostumeManager* costumes = CostumeManager::Instance();
    SceneObject& instance =
        GetEngine().Templates().Instantiate(costumes->GetCostume(currentKey), &costumes->Object().transform);
    instance.transform.SetLocalPosition({0, 0, 0});
    instance.transform.SetLocalScale({1, 1, 1});
    instance.transform.SetLocalEulerAngles({0, 180, 0});
    costumeObjectDict[currentKey] = &instance;
    RecursionLayer(instance, instance.GetScene().LayerIndex("Select"));
}

void CostumePanel::WritePriceLine() {
    if (!costText) return;
    int cost = 0;
    for (const CostumeScriptable& record : CostumeManager::Instance()->costumeObjects)
        if (record.id == currentKey) cost = record.cost;
    costText->text = std::to_string(cost) + "<size=22>\nOr\nWatch Ad Video to unlock</size>";
}

void CostumePanel::Register(ComponentRegistry& registry) {
    registry.Register<CostumePanel>("CostumePanel")
        .Field("lockImageObject", &CostumePanel::lockImageObject)
        .Field("wornImageObject", &CostumePanel::wornImageObject)
        .Field("costText", &CostumePanel::costText)
        .Field("winText", &CostumePanel::winText)
        .Field("moneyText", &CostumePanel::moneyText);
}

}  // namespace scramble
