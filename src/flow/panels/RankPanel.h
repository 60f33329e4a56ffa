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
    Ref<TextLabel> timerText;

    void RankUpdate();
    void EliminateUpdate();
    void TimeUpdate();
    void OpenTime();
    void CloseTime();
    void OpenQualified();
    void CloseQualified();
    void OpenEliminate();
    void CloseEliminate();
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
