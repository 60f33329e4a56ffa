#pragma once
// The count-down that releases the contestants: 3, 2, 1, "GO!".
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class CountdownPanel : public BaseStaticPanel<CountdownPanel> {
public:
    Ref<TextLabel> timerText;
    /// Seconds left.
    float timer = 3;
    bool isCountdown = false;

    void Open() override;
    void Close() override;
    void Update() override;
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
