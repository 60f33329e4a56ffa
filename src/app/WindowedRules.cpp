/*
 * Applies the window's own key rules and settings around an engine frame. BeforeFrame notes
 * whether the store or a card is up, the engine then runs, and AfterFrame reads the keys against
 * those notes, so the two must be called as a pair. AfterFrame also binds the buttons of newly
 * made panels and copies the pause panel's settings to the stick and camera.
 */
#include "app/WindowedRules.h"

#include "costumes/CostumePanel.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PanelButtons.h"
#include "flow/panels/PausePanel.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"

namespace scramble {

namespace {
bool CardUp() {
    Sdk* sdk = Sdk::Current();
    return sdk && (sdk->OfflineAds().IsPresenting() || sdk->OfflineReview().IsPromptShown());
}
}  // namespace

void WindowedRules::BeforeFrame() {
    CostumePanel* store = CostumePanel::Existing();
    // Noted before the frame because the store may close on the very key press that AfterFrame
    // sees; asking only afterwards would open the pause screen on the same press.
    storeWasOpen = store && store->IsActive();
    cardWasUp = CardUp();
}

void WindowedRules::AfterFrame() {
    BindPauseButtons();
    if (Input* input = Input::Current()) {
        bool back = input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::P);
        // The store closes itself on the back key; a card waits for its own buttons.
        if (back && !storeWasOpen && !cardWasUp && !CardUp())
            if (PausePanel* pause = PausePanel::Instance()) pause->Toggle();
        if (input->GetKeyDown(Key::F3))
            if (PausePanel* pause = PausePanel::Instance()) pause->OnFrameRate();
    }
    ApplySettings();
}

void WindowedRules::BindPauseButtons() {
    // The pause buttons exist only where a player can press them, so the windowed front end binds
    // them, once per panel.
    auto openPause = [] {
        if (PausePanel* pause = PausePanel::Instance()) pause->Open();
    };
    // Compares the object last bound with the present one, so a rebuilt panel is bound again while
    // the same panel never gets a second handler.
    if (ControlPanel* controls = ControlPanel::Existing();
        controls && boundControls.Get() != &controls->Object()) {
        PanelButtons::Bind(controls->Object(), "PauseButton", openPause);
        boundControls = &controls->Object();
    }
    if (MainMenuPanel* menu = MainMenuPanel::Existing(); menu && boundMenu.Get() != &menu->Object()) {
        PanelButtons::Bind(menu->Object(), "SettingsButton", [] {
            if (PausePanel* pause = PausePanel::Instance()) pause->OpenSettings();
        });
        boundMenu = &menu->Object();
    }
}

// Runs after every frame, so a changed setting or a newly made camera is served without any
// notification.
void WindowedRules::ApplySettings() {
    PausePanel* pause = PausePanel::Instance();
    if (!pause) return;
    const GameSettings& s = pause->Settings();
    if (ControlPanel* controls = ControlPanel::Existing())
        if (Joystick* look = controls->lookJoyStick.Get()) look->sensitivity = s.cameraSensitivity;
    if (PlayerManager* players = PlayerManager::Existing())
        if (OrbitingCamera* camera = players->orbitingCamera) {
            camera->invertHorizontal = s.invertCameraX;
            camera->invertVertical = s.invertCameraY;
        }
}

}  // namespace scramble
