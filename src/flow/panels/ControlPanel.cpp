/*
 * Turns a press of the on-screen jump button into a flag on the avatar's controller; the panel
 * moves nothing itself and only holds the joysticks for others to read.
 */
#include "flow/panels/ControlPanel.h"

#include "flow/panels/PanelButtons.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

void ControlPanel::Awake() {
    BaseStaticPanel<ControlPanel>::Awake();
    PanelButtons::Bind(Object(), "JumpButton", [this] { OnJump(); });
}

// A press while there is no avatar, or no controller on it, is dropped and not kept for later.
void ControlPanel::OnJump() {
    // The controller consumes the request on its next step.
    if (SceneObject* avatar = PlayerManager::Instance()->characterObject.Get())
        if (auto* controller = avatar->GetComponent<SimpleCharacterController>()) controller->isJump = true;
}

void ControlPanel::Register(ComponentRegistry& registry) {
    registry.Register<ControlPanel>("ControlPanel")
        .Field("movementJoystick", &ControlPanel::movementJoystick)
        .Field("lookJoyStick", &ControlPanel::lookJoyStick);
}

}  // namespace scramble
