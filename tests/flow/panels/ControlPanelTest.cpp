// The on-screen controls: the jump button asks the avatar's controller for a jump.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/panels/ControlPanel.h"
#include "platform/ui/Button.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"

namespace scramble {
namespace {

class ControlPanelTest : public testing::FlowGame {};

// The click goes through the real button object found under the panel, so the test covers the
// wiring from button to controller as well as the panel being open.
TEST_F(ControlPanelTest, TheJumpButtonSetsTheAvatarsJumpRequest) {
    EnterRound(1, kRace);
    ControlPanel* panel = ControlPanel::Instance();
    ASSERT_TRUE(panel->IsActive());
    ASSERT_TRUE(panel->movementJoystick);
    ASSERT_TRUE(panel->lookJoyStick);
    auto* controller = PlayerManager::Instance()->characterObject->GetComponent<SimpleCharacterController>();
    ASSERT_NE(controller, nullptr);
    // Cleared first, so the final check can pass only because of the click and not because of a
    // request left over from entering the round.
    controller->isJump = false;
    Button* jump = nullptr;
    for (Button* b : panel->Object().GetComponentsInChildren<Button>())
        if (b->Object().name == "JumpButton") jump = b;
    // The pointer stays null when no child button has the name, so this stops the test before the
    // click would dereference it.
    ASSERT_NE(jump, nullptr);
    jump->Click();
    EXPECT_TRUE(controller->isJump);
}

}  // namespace
}  // namespace scramble
