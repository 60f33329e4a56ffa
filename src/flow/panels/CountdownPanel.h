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
    /// The figure, then "GO!".
    Ref<TextLabel> timerText;
    /// Seconds left.
    float timer = 3;
    /// The count-down runs.
    bool isCountdown = false;

    /// Shows the panel and starts counting down from 3 seconds.
    void Open() override;
    /// Hides the panel and releases the contestants (the stage begins).
    void Close() override;
    /// Counts down; at 0 shows "GO!" and closes the panel a second later.
    void Update() override;
    static void Register(ComponentRegistry& registry);

private:
    /// The figure for the time left.
    void ShowFigure();
};

}  // namespace scramble
