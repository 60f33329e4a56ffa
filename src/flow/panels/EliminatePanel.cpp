/*
 * Announces the player's elimination for 2 seconds: it clears the controls and the ranking off the
 * screen, then closes itself and passes control to the caller's continuation.
 */
#include "flow/panels/EliminatePanel.h"

#include "flow/panels/ControlPanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/tween/Tweens.h"
#include "services/AudioManager.h"

namespace scramble {

void EliminatePanel::Open(std::function<void()> continuation) {
    BaseStaticPanel<EliminatePanel>::Open();
    AudioManager::Instance()->PlayEliminatedClip();
    ControlPanel::Instance()->Close();
    RankPanel::Instance()->Close();
    GetEngine().GetTweens().DelayedCall(
        2,
        [this, continuation = std::move(continuation)] {
            // The notice closes first, so it is already gone when the continuation opens the next
            // screen.
            Close();
            if (continuation) continuation();
        },
        &Object());
}

void EliminatePanel::Register(ComponentRegistry& registry) {
    registry.Register<EliminatePanel>("EliminatePanel");
}

}  // namespace scramble
