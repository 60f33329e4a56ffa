#include "app/GameInterface.h"

#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/PausePanel.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiRect.h"
#include "platform/uidraw/SdkCards.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"

namespace scramble {

GameInterface::GameInterface() = default;
GameInterface::~GameInterface() = default;

bool GameInterface::Init(GlRenderer& glRenderer, std::string& error) {
    renderer = &glRenderer;
    // The announcement photographs each course on the frame it opens; what that picture needs is
    // made now rather than then.
    if (!glRenderer.WarmUp(kPictureWidth, kPictureHeight))
        Log::Diag("render", "no offscreen target for the courses' pictures yet");
    return ui.Init(glRenderer.Sprites(), error);
}

void GameInterface::OpenAudio() {
    std::string error;
    if (!mixer.Open(error)) Log::Diag("audio", error + "; the game runs without sound");
}

void GameInterface::HandlePointer(const PointerEvent& event) {
    ui.HandlePointer(event);
}

void GameInterface::BeforeFrame() {
    if (isPlayingRules) rules.BeforeFrame();
}

void GameInterface::AfterFrame(Scene& scene) {
    if (isPlayingRules) rules.AfterFrame();
    ApplyVolumes();
    // A suspended game (a full-screen ad is up) is silent until it goes on.
    mixer.SetHeld(scene.GetEngine().IsGameSuspended());
    mixer.Update(scene);
}

void GameInterface::ApplyVolumes() {
    PausePanel* pause = PausePanel::Existing();
    if (!pause) return;
    const GameSettings& s = pause->Settings();
    mixer.SetMusicVolume(s.musicVolume);
    mixer.SetEffectsVolume(s.effectsVolume);
}

void GameInterface::ApplyPalette() {
    // Only a pause panel that is already there: making one here would add objects to the scene and
    // so change a game that is only being watched (a clip must end on its headless game's state).
    if (PausePanel* pause = PausePanel::Existing(); pause && renderer)
        renderer->SetSafePalette(pause->Settings().colorBlindPalette);
}

void GameInterface::FadeContestants() {
    if (PlayerManager* players = PlayerManager::Existing())
        if (OrbitingCamera* camera = players->orbitingCamera) camera->FadeContestants();
}

namespace {
// A rect that is its parent's: the whole screen when its ancestors' are.
bool FillsParent(const SceneObject& object) {
    const UiRect* rect = object.GetComponent<UiRect>();
    return !rect || !rect->IsEnabled() ||
           (rect->anchorMin == Vec2{0, 0} && rect->anchorMax == Vec2{1, 1} && rect->offset == Vec2{0, 0} &&
            rect->size == Vec2{0, 0});
}

// A flat, square-cornered colour with nothing see-through about it, drawn as a plain image (not as a
// button's face).
bool IsOpaqueFill(const SceneObject& object) {
    const ImageView* image = object.GetComponent<ImageView>();
    return image && image->IsEnabled() && !object.GetComponent<Button>() && !image->sprite.IsSet() &&
           image->color.a >= 1 && image->fillAmount >= 1 && image->cornerRadius <= 0;
}
}  // namespace

bool GameInterface::HidesWorld(const std::vector<UiDrawer::DrawnCanvas>& canvases) const {
    // The 3D view lies beneath every canvas the drawer draws.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const SceneObject& root = c->canvas->Object();
        if (!root.ActiveSelf() || !FillsParent(root)) continue;
        if (IsOpaqueFill(root)) return true;
        for (const Transform* child : root.transform.Children())
            if (const SceneObject& backdrop = child->Object();
                backdrop.ActiveSelf() && FillsParent(backdrop) && IsOpaqueFill(backdrop))
                return true;
    }
    return false;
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

void GameInterface::Draw(Scene& scene, const std::vector<UiDrawer::DrawnCanvas>& canvases,
                         const std::vector<WorldLabel>& labels, int width, int height, float dt) {
    RenderStagePicture(scene);
    ui.BeginFrame(width, height, dt);
    ControlPanel* controls = ControlPanel::Existing();
    ui.SetFreeDragTarget(controls && controls->IsActive() ? controls->lookJoyStick.Get() : nullptr);
    ui.DrawWorldLabels(labels);
    ui.DrawCanvases(canvases);
    Sdk* sdk = Sdk::Current();
    SdkCards::Draw(ui, sdk ? &sdk->OfflineAds() : nullptr, sdk ? &sdk->OfflineReview() : nullptr);
    DrawFrameRate(dt);
    // Only where the game goes on after it: a replay shows the screen without the buttons.
    if (isPlayingRules) DrawWatchAgain();
    if (overlay) overlay(ui);
    ui.EndFrame();
    // The card's close button is pressed while it is drawn: the sound comes back with the game.
    mixer.SetHeld(scene.GetEngine().IsGameSuspended());
}

void GameInterface::DrawWatchAgain() {
    GameStatsPanel* stats = GameStatsPanel::Existing();
    if (!stats || !stats->IsActive()) return;
    // The markers stand in a row right of the middle (the panel's "Rounds"), 195 reference pixels
    // apart; the buttons go under those of the rounds this game reached.
    for (size_t k = 0; k < stats->roundObject.size(); ++k) {
        SceneObject* marker = stats->roundObject[k].Get();
        if (!marker || !marker->ActiveInHierarchy()) continue;
        PixelRect r = ui.Layout({1, 0.5f}, {1, 0.5f}, {-380 + 195 * (float(k) - 1), -40}, {186, 64});
        if (ui.OverlayButton(WatchAgainId(int(k) + 1), r, "WATCH AGAIN", Color::Hex(0x8338ec)))
            watchAgain = int(k) + 1;
    }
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
