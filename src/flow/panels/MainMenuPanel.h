#pragma once
// The main menu: wins and money, the avatar on its stand, play and costume buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class MainMenuPanel : public BaseStaticPanel<MainMenuPanel> {
public:
    /// Shows the win count.
    Ref<TextLabel> winText;
    /// Shows the money.
    Ref<TextLabel> moneyText;
    /// Test switch: the next opening plays the title sequence instead.
    bool isTest = false;

    /// Hides the panel and binds "PlayButton" and "CostumeButton".
    void Awake() override;
    /// Shows the menu with its ads, figures, music and the avatar on its stand.
    void Open() override;
    /// The play button; ignored while the store's play press is starting a game.
    void OnPlay();
    /// The costume button (the same as play: both open the costume store).
    void OnCostume();
    /// Writes the player's current wins and money into the labels.
    void ShowFigures();
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
