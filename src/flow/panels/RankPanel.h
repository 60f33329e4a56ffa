#pragma once
// The round counter: qualifiers or drop-outs against the quota, and the stage timer.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class RankPanel : public BaseStaticPanel<RankPanel> {
public:
    /// Drop-out count, inside a frame object that is its parent.
    Ref<TextLabel> eliminateText;
    /// Qualifier count, inside a frame object that is its parent.
    Ref<TextLabel> qualifiedText;
    /// The stage timer, "m:ss".
    Ref<TextLabel> timerText;

    /// Qualifiers against the race quota, "{0} / {1}".
    void RankUpdate();
    /// Drop-outs against the elimination quota, "{0} / {1}".
    void EliminateUpdate();
    /// The stage manager's timer as minutes and two-digit seconds, both truncated toward zero.
    void TimeUpdate();
    /// Shows or hides the timer's label.
    void OpenTime();
    void CloseTime();
    /// Shows or hides the qualifier counter's frame.
    void OpenQualified();
    void CloseQualified();
    /// Shows or hides the drop-out counter's frame.
    void OpenEliminate();
    void CloseEliminate();
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
