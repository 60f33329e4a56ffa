#pragma once
// The screen that ends a lost game and leads to the statistics screen.
#include <functional>
#include <string>
#include <vector>

#include "platform/sequence/Sequence.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class ReturnLobbyPanel : public BaseStaticPanel<ReturnLobbyPanel> {
public:
    /// Shows the screen; one to three seconds later the statistics screen follows.
    void Open() override;
    static void Register(ComponentRegistry& registry);

private:
    Sequence Returning();
};

}  // namespace scramble
