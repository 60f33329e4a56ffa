#pragma once
// The notice at every round end; it hands over to what follows the round.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class RoundOverPanel : public BaseStaticPanel<RoundOverPanel> {
public:
    using BaseStaticPanel<RoundOverPanel>::Open;
    /// Shows the notice and runs `continuation` 2 seconds later.
    void Open(std::function<void()> continuation);
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
