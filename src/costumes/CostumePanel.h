#pragma once
// The costume store: one costume at a time as a 3D model, paging, buy or select, a rewarded video
// for a costume the player cannot afford, and the play button that starts a game.
#include <map>
#include <string>

#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class CostumePanel : public BaseStaticPanel<CostumePanel> {
public:
    /// Active exactly when the shown costume is locked.
    Ref<SceneObject> lockImageObject;
    /// Active exactly when the shown costume is the one the avatar wears.
    Ref<SceneObject> wornImageObject;
    Ref<TextLabel> costText, winText, moneyText;
    /// Id of the shown costume.
    std::string currentKey;
    /// Catalogue position of the shown costume; survives closing and reopening.
    int index = 0;
    /// id -> display instance, kept for the life of the panel.
    std::map<std::string, Ref<SceneObject>> costumeObjectDict;

    // Live state.
    /// From a play press until its joining screen opens; presses in between do nothing.
    bool isPlayPending = false;

    /// Hides the panel and binds NextButton, PreviousButton, BuyButton and PlayButton.
    void Awake() override;
    /// The back key (Escape) closes the open panel.
    void Update() override;
    /// Shows the costume last paged to and asks for an interstitial. The first opening of a run
    /// starts on the costume the avatar wears.
    void Open() override;
    /// Hides the store; the main menu beneath it shows the money as the store left it.
    void Close() override;
    /// The arrows: the next or previous catalogue entry, wrapping at both ends.
    void OnNext();
    void OnPrevious();
    /// Selects an unlocked costume; buys a locked one, or offers the rewarded video when the money
    /// is short.
    void OnBuy();
    /// Selects the shown costume if unlocked, then opens the joining screen 0.05 s later; ignored
    /// while an earlier press is waiting for it.
    void OnPlay();
    /// After a rewarded video: refreshes the price line and the lock marker for the shown costume.
    void UpdateUnlock();

    static void Register(ComponentRegistry& registry);

private:
    void ShowIndex();
    void InstantiateObject();
    void WritePriceLine();
    /// The lock and worn markers for the shown costume.
    void ShowMarkers();

    bool hasOpened = false;
};

}  // namespace scramble
