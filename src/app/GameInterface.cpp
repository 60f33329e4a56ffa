#include "app/GameInterface.h"

#include "costumes/CostumePanel.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PanelButtons.h"
#include "flow/panels/PausePanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/sdk/Sdk.h"
#include "platform/uidraw/SdkCards.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"

namespace scramble {

namespace {
bool CardUp() {
    Sdk* sdk = Sdk::Current();
    return sdk && (sdk->OfflineAds().IsPresenting() || sdk->OfflineReview().IsPromptShown());
}
}  // namespace

GameInterface::GameInterface() = default;
GameInterface::~GameInterface() = default;

bool GameInterface::Init(GlRenderer& glRenderer, std::string& error) {
    renderer = &glRenderer;
    return ui.Init(glRenderer.Sprites(), error);
}

void GameInterface::OpenAudio() {
    std::string error;
    if (!mixer.Open(error)) Log::Diag("audio", error + "; the game runs without sound");
}

void GameInterface::HandlePointer(const PointerEvent& event) { ui.HandlePointer(event); }

void GameInterface::BeforeFrame() {
    CostumePanel* store = CostumePanel::Existing();
    storeWasOpen = store && store->IsActive();
    cardWasUp = CardUp();
}

void GameInterface::AfterFrame(Scene& scene) {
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
    // A suspended game (a full-screen ad is up) is silent until it goes on.
    mixer.SetHeld(scene.GetEngine().IsGameSuspended());
    mixer.Update(scene);
}

void GameInterface::BindPauseButtons() {
    // The pause buttons exist only where a player can press them, so the windowed front end binds
    // them, once per panel.
    auto openPause = [] {
        if (PausePanel* pause = PausePanel::Instance()) pause->Open();
    };
    if (ControlPanel* controls = ControlPanel::Existing(); controls && boundControls.Get() != &controls->Object()) {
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

void GameInterface::ApplySettings() {
    PausePanel* pause = PausePanel::Instance();
    if (!pause) return;
    const GameSettings& s = pause->Settings();
    mixer.SetMusicVolume(s.musicVolume);
    mixer.SetEffectsVolume(s.effectsVolume);
    if (ControlPanel* controls = ControlPanel::Existing())
        if (Joystick* look = controls->lookJoyStick.Get()) look->sensitivity = s.cameraSensitivity;
    if (PlayerManager* players = PlayerManager::Existing())
        if (OrbitingCamera* camera = players->orbitingCamera) {
            camera->invertHorizontal = s.invertCameraX;
            camera->invertVertical = s.invertCameraY;
        }
}

void GameInterface::ApplyPalette() {
    // Only a pause panel that is already there: making one here would add objects to the scene and
    // so change a game that is only being watched (a clip must end on its headless game's state).
    if (PausePanel* pause = PausePanel::Existing(); pause && renderer)
        renderer->SetSafePalette(pause->Settings().colorBlindPalette);
}

void GameInterface::RenderStagePicture(Scene& scene) {
    // The announcement shows the course it announces, photographed from above and behind the start
    // while it still waits hidden. Each stage is photographed once; the picture stays for the run.
    LevelSelectPanel* announce = LevelSelectPanel::Existing();
    if (!renderer || !announce || !announce->IsActive()) return;
    ImageView* image = announce->stageImage.Get();
    StageManager* stages = StageManager::Existing();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    if (!image || !stage || !image->sprite.IsSet()) return;
    if (renderer->Sprites().HasOverride(image->sprite.id)) return;
    renderer->PhotographSubtree(scene, stage->Object(), image->sprite.id, kPictureWidth, kPictureHeight);
}

void GameInterface::Draw(Scene& scene, const std::vector<WorldLabel>& labels, int width, int height, float dt) {
    RenderStagePicture(scene);
    ui.BeginFrame(width, height, dt);
    ControlPanel* controls = ControlPanel::Existing();
    ui.SetFreeDragTarget(controls && controls->IsActive() ? controls->lookJoyStick.Get() : nullptr);
    ui.DrawWorldLabels(labels);
    ui.DrawCanvases(scene);
    Sdk* sdk = Sdk::Current();
    SdkCards::Draw(ui, sdk ? &sdk->OfflineAds() : nullptr, sdk ? &sdk->OfflineReview() : nullptr);
    DrawFrameRate(dt);
    ui.EndFrame();
    // The card's close button is pressed while it is drawn: the sound comes back with the game.
    mixer.SetHeld(scene.GetEngine().IsGameSuspended());
}

void GameInterface::DrawFrameRate(float dt) {
    // Measured while hidden too, so that the figures are whole the moment it is switched on.
    frameRate.AddFrame(dt);
    PausePanel* pause = PausePanel::Existing();
    if (!pause || !pause->Settings().showFrameRate) return;
    PixelRect r = ui.Layout({1, 0}, {1, 0}, {-280, 36}, {520, 56});
    ui.DrawText(r, frameRate.Text(), 40, Color::White(), TextAlign::Right);
}

bool GameInterface::QuitRequested() const {
    PausePanel* pause = PausePanel::Existing();
    return pause && pause->isQuitRequested;
}

}  // namespace scramble
