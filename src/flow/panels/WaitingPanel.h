#pragma once
// Shown after the qualified notice until the round ends.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class WaitingPanel : public BaseStaticPanel<WaitingPanel> {
public:
    /// Shows the panel; the round end closes it.
    void Open() override;
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
