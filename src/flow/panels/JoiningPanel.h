#pragma once
// The joining screen: the field fills in random batches until 30.
#include <functional>
#include <string>
#include <vector>

#include "platform/sequence/Sequence.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class JoiningPanel : public BaseStaticPanel<JoiningPanel> {
public:
    /// Shown during the first wait, while the avatar drops in.
    Ref<SceneObject> lookPlayerObject;
    /// The joined count.
    Ref<TextLabel> joinText;

    /// Shows the screen and starts filling the field.
    void Open() override;
    static void Register(ComponentRegistry& registry);

private:
    Sequence Joining();
};

}  // namespace scramble
