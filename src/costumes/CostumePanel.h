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
    Ref<TextLabel> costText, winText, moneyText;
    /// Id of the shown costume.
    std::string currentKey;
    /// Catalogue position of the shown costume; survives closing and reopening.
    int index = 0;
    /// id -> display instance, kept for the life of the panel.
    std::map<std::string, Ref<SceneObject>> costumeObjectDict;

    void Awake() override;
    void Update() override;
    void Open() override;
    void OnNext();
    void OnPrevious();
    void OnBuy();
    void OnPlay();
    void UpdateUnlock();

    static void Register(ComponentRegistry& registry);

private:
    void InstantiateObject();
    void WritePriceLine();
};

}  // namespace scramble
