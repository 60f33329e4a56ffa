#pragma once
// The stage announcement shown before every round: the drawn stage name and picture.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class LevelSelectPanel : public BaseStaticPanel<LevelSelectPanel> {
public:
    /// The stage's name.
    Ref<TextLabel> stageNameText;
    /// The stage's picture.
    Ref<ImageView> stageImage;
    /// Seconds the announcement stays up.
    float timerClose = 5;

    /// Announces the first round of a game.
    void StartLevel();
    /// Announces rounds 2 and 3.
    void NextLevel();
    /// Hides the announcement and starts the stage.
    void Close() override;
    static void Register(ComponentRegistry& registry);

private:
    void Announce();
};

}  // namespace scramble
