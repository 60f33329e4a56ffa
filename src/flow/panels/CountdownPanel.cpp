#include "flow/panels/CountdownPanel.h"

#include "platform/scene/FieldRules.h"

#include <cmath>

#include "flow/StageManager.h"
#include "platform/tween/Tweens.h"

namespace scramble {

void CountdownPanel::Open() {
    BaseStaticPanel<CountdownPanel>::Open();
    isCountdown = true;
    timer = 3;
    // The panel is drawn once before its first step; without this it would open on the last round's
    // "GO!".
    ShowFigure();
}

void CountdownPanel::ShowFigure() {
    // Whole seconds, halves away from zero: 3 down to 2.5, 2 down to 1.5, 1 down to 0.5, then 0.
    if (timerText) timerText->text = std::to_string(std::lround(timer));
}

void CountdownPanel::Update() {
    if (!isCountdown) return;
    timer -= GetEngine().GetTime().deltaTime;
    if (timer <= 0) {
        timer = 0;
        if (timerText) timerText->text = "GO!";
        GetEngine().GetTweens().DelayedCall(
            1, [this] { Close(); }, &Object());
        isCountdown = false;
        return;
    }
    ShowFigure();
}

void CountdownPanel::Close() {
    BaseStaticPanel<CountdownPanel>::Close();
    StageManager::Instance()->BeginStage();
    isCountdown = false;
}

void CountdownPanel::Register(ComponentRegistry& registry) {
    registry.Register<CountdownPanel>("CountdownPanel")
        .Field("timerText", &CountdownPanel::timerText)
        .Field("timer", &CountdownPanel::timer, Rules::Positive());
}

}  // namespace scramble
