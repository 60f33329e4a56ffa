#pragma once
// The statistics screen that closes every game and leads back to the main menu.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class GameStatsPanel : public BaseStaticPanel<GameStatsPanel> {
public:
    /// The player's level.
    Ref<TextLabel> levelText;
    /// Experience progress within the level (fill 0..1).
    Ref<ImageView> expImage;
    /// One marker per round (3); the first child of each is the end mark.
    std::vector<Ref<SceneObject>> roundObject;
    /// The player's win count.
    Ref<TextLabel> winText;
    /// The player's money.
    Ref<TextLabel> moneyText;

    /// Hides the panel and binds "ContinueButton".
    void Awake() override;
    using BaseStaticPanel<GameStatsPanel>::Open;
    /// Opens the statistics screen for a game that ended in `round`.
    void Open(int round);
    /// The continue button.
    void OnContinue();
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
