#pragma once
// The notice that the player qualified.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class QualifiedPanel : public BaseStaticPanel<QualifiedPanel> {
public:
    /// Shows the notice, closes the controls and the counter; a second later the waiting panel
    /// takes over.
    void Open() override;
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
