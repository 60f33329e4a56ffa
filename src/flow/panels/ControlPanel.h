#pragma once
// The on-screen joysticks and jump button during a round.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"
#include "shell/BaseStaticPanel.h"

namespace scramble {

class ControlPanel : public BaseStaticPanel<ControlPanel> {
public:
    /// The player's steering input, read every frame by the character controller.
    Ref<Joystick> movementJoystick;
    /// Camera input, read every frame by the orbiting camera.
    Ref<Joystick> lookJoyStick;

    /// Hides the panel and binds "JumpButton".
    void Awake() override;
    /// The jump button: sets the avatar controller's jump request.
    void OnJump();
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
