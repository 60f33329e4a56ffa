#pragma once
// The notice that the player is out.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class EliminatePanel : public BaseStaticPanel<EliminatePanel> {
public:
    /// The plain notice (the base Open): it only shows, and the round end closes it.
    using BaseStaticPanel<EliminatePanel>::Open;
    /// Shows the notice, plays the eliminated sound and runs `continuation` 2 seconds later.
    void Open(std::function<void()> continuation);
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
