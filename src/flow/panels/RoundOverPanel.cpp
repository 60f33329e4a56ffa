#include "flow/panels/RoundOverPanel.h"

#include "platform/tween/Tweens.h"

namespace scramble {

void RoundOverPanel::Open(std::function<void()> continuation) {
    BaseStaticPanel<RoundOverPanel>::Open();
    // Scheduled after the round end's cancel-all, so it always runs: it decides what follows.
    GetEngine().GetTweens().DelayedCall(
        2,
        [this, continuation = std::move(continuation)] {
            if (continuation) continuation();
            Close();
        },
        &Object());
}

void RoundOverPanel::Register(ComponentRegistry& registry) {
    registry.Register<RoundOverPanel>("RoundOverPanel");
}

}  // namespace scramble
