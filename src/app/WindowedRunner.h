#pragma once
// The windowed front end: an SDL window with its OpenGL context, the 3D view drawn by GlRenderer,
// the interface and sound of GameInterface over it, and the player's hands (keyboard, mouse, touch,
// a game controller) fed to the same on-screen joysticks the touch controls drive. One frame:
//
//   window events -> pointer events to the interface, keys to Input -> keyboard and controller to the
//   joysticks -> BeforeFrame, Engine::Frame(real dt), AfterFrame -> render the scene, draw the
//   interface -> swap
//
// `--screenshot FILE` opens a hidden window, plays the seeded game forward to the chosen screen (or
// into a stage) at the fixed frame time, and writes one frame as a PNG. SDL's "offscreen" video
// driver is picked when there is no display, so this works without an X server.
#include <chrono>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/render/gl/Image.h"
#include "platform/window/GameWindow.h"
#include "player/CharacterPoser.h"

namespace scramble {

class GameInterface;
class GlRenderer;
class GlFrameTarget;

class WindowedRunner {
public:
    explicit WindowedRunner(GameApp& app);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    /// Plays in the window until it is closed or quit is chosen (or writes the screenshot); the exit
    /// status.
    int Run();

    /// Screenshots and clips must not touch the player's saved game: without --data-dir they get a
    /// fresh folder that is removed at exit. Call before the app boots.
    static void PrepareOptions(AppOptions& options);

    // Steps of Run, public for tests and benchmarks.
    /// Opens the window, the renderer and the interface, and starts the game scene (unless
    /// `startGame` is false: clip export leaves that to the source of its frames).
    bool Open(const WindowConfig& config, bool withAudio, std::string& error, bool startGame = true);
    /// One interactive frame of `dt` seconds; false once the player closed the window or quit.
    /// Without `draw` nothing is rendered (tests skip the slow software rendering while they wait).
    bool Step(float dt, bool draw = true);
    /// Feeds the held keys and the controller's sticks to the on-screen joysticks.
    void FeedControls();
    /// Renders the scene and draws the interface into framebuffer `target`.
    void Draw(unsigned target, int width, int height, float dt);
    /// Draws one frame into an offscreen picture of `width` x `height` pixels.
    Image Capture(int width, int height, bool overview = false);
    /// Writes the screenshot the options ask for; the exit status.
    int Screenshot();

    GameWindow& Window() { return window; }
    GameInterface& Interface() { return *ui; }
    GlRenderer& Renderer() { return *renderer; }
    Engine& GetEngine() { return app.GetEngine(); }

private:
    GameApp& app;
    GameWindow window;
    /// How the renderer poses the contestants' figures; outlives the renderer.
    CharacterPoser poser;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GameInterface> ui;
    std::unique_ptr<GlFrameTarget> shot;
    /// The keyboard or controller moved a joystick last frame (it is let go to 0 once).
    bool keysMoved = false, keysLooked = false;
};

}  // namespace scramble
