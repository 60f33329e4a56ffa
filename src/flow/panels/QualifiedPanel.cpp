#include "flow/panels/QualifiedPanel.h"

#include "flow/RankManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/WaitingPanel.h"
#include "platform/tween/Tweens.h"

namespace scramble {

void QualifiedPanel::Open() {
    BaseStaticPanel<QualifiedPanel>::Open();
    ControlPanel::Instance()->Close();
    RankPanel::Instance()->Close();
    // Two separate calls, so that a round end in between cancels both alike. When the player's own
    // arrival ended the round (the last qualifying place, the final, or home after the quota filled)
    // the goal opens this notice after the round end, and nothing would close a waiting panel opened
    // now: it would stay up through the line-up and into the next game. So there is no waiting then.
    Tweens& tweens = GetEngine().GetTweens();
    tweens.DelayedCall(
        1,
        [] {
            if (!RankManager::Instance()->isEndGame) WaitingPanel::Instance()->Open();
        },
        &Object());
    tweens.DelayedCall(
        1, [this] { Close(); }, &Object());
}

void QualifiedPanel::Register(ComponentRegistry& registry) {
    registry.Register<QualifiedPanel>("QualifiedPanel");
}

}  // namespace scramble
