#pragma once
// Everything the windowed game draws over its 3D view and everything it plays: the panels (drawn
// by UiDrawer from their canvases), the offline SDKs' banner, ad cards and review prompt, the pause
// screen with the player's settings, course pictures for the stage announcement, and the sound
// (AudioMixer). The windowed front end owns one and calls it around each frame:
//
//   HandlePointer(event)...   every pointer event from the window, before the frame
//   BeforeFrame()             right before Engine::Frame
//   AfterFrame(scene)         right after it: back key, settings (WindowedRules), sound
//   Draw(scene, ...)          after the 3D view is rendered, into the same framebuffer
//
// F3, like the settings screen's switch, shows or hides the frame-rate readout in the bottom right
// corner, below the jump button and clear of the banner.
//
// The back key belongs to the costume store while the store is open (it closes itself); anywhere
// else it opens or closes the pause screen, except while an ad card or the review prompt is up.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameRateMeter.h"
#include "app/WindowedRules.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Ref.h"
#include "platform/uidraw/UiDrawer.h"

namespace scramble {

class GlRenderer;
class Scene;
class SceneObject;
struct WorldLabel;

class GameInterface {
public:
    GameInterface();
    ~GameInterface();
    GameInterface(const GameInterface&) = delete;
    GameInterface& operator=(const GameInterface&) = delete;

    /// Builds the interface over `renderer`'s sprite textures. [Limit: its GL context is current]
    bool Init(GlRenderer& renderer, std::string& error);
    /// Opens the sound device; without one the game runs silent (logged once). Not for screenshots.
    void OpenAudio();

    void HandlePointer(const PointerEvent& event);
    void BeforeFrame();
    void AfterFrame(Scene& scene);
    /// Draws the interface of this frame over the bound framebuffer of `width` x `height` pixels.
    /// `canvases` are this frame's, as UiDrawer::DrawnCanvases gives them.
    void Draw(Scene& scene, const std::vector<UiDrawer::DrawnCanvas>& canvases,
              const std::vector<WorldLabel>& labels, int width, int height, float dt);
    void Draw(Scene& scene, const std::vector<WorldLabel>& labels, int width, int height, float dt) {
        Draw(scene, ui.DrawnCanvases(scene), labels, width, height, dt);
    }
    /// Whether this frame's interface covers the whole screen with an opaque backdrop (the
    /// announcement's), so that nothing of the 3D view beneath it can show: the front end then
    /// leaves the view undrawn, and the frame that photographs the next course draws no more than
    /// the picture and the interface.
    bool HidesWorld(const std::vector<UiDrawer::DrawnCanvas>& canvases) const;
    bool HidesWorld(Scene& scene) const { return HidesWorld(ui.DrawnCanvases(scene)); }
    /// Puts the renderer in the palette the settings ask for; before every picture of the world,
    /// since a screenshot draws frames that the interface's own frame steps never saw.
    void ApplyPalette();
    /// Fades the contestants in the way of the player's camera. Only a picture shows the fade, so
    /// whoever draws the 3D view calls this before each picture of it, not every simulated frame.
    void FadeContestants();

    /// The pause screen's quit button was pressed: end the run.
    bool QuitRequested() const;
    UiDrawer& Ui() { return ui; }
    /// Off while a replay plays in the window: the replay runs the window's rules itself, from what
    /// was recorded, and no press of the viewer reaches the game.
    void SetPlayingRules(bool on) { isPlayingRules = on; }
    /// The statistics screen's "WATCH AGAIN" under round `round` (1..3 of the game just over) was
    /// pressed since the last call; taken once.
    std::optional<int> TakeWatchAgain() { return std::exchange(watchAgain, std::nullopt); }
    /// The id of the "WATCH AGAIN" button of round `round`, as FindButton knows it.
    static std::string WatchAgainId(int round) { return "WatchAgain" + std::to_string(round); }
    /// Drawn over everything else in each frame's interface (the replay's bar), or empty.
    void SetOverlay(std::function<void(UiDrawer&)> draw) { overlay = std::move(draw); }
    AudioMixer& Audio() { return mixer; }

    /// Pixels of a course picture.
    static constexpr int kPictureWidth = 768, kPictureHeight = 432;

private:
    void ApplyVolumes();
    /// Under each round marker of the statistics screen, a button that watches that round again.
    void DrawWatchAgain();
    void RenderStagePicture(Scene& scene);
    void DrawFrameRate(float dt);

    UiDrawer ui;
    AudioMixer mixer;
    FrameRateMeter frameRate;
    GlRenderer* renderer = nullptr;
    WindowedRules rules;
    bool isPlayingRules = true;
    std::function<void(UiDrawer&)> overlay;
    std::optional<int> watchAgain;
};

}  // namespace scramble
