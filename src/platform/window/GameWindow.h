#pragma once
// The SDL2 window with its OpenGL 3.3 core context (functions loaded by epoxy), and the player's
// hands: keys go to the engine's Input, mouse and fingers become pointer events for the interface,
// and a game controller's sticks and buttons become stick values and keys. Pointer input comes from
// SDL's events, never from polling the global mouse state, so drags work under Xvfb and on touch.
//
// SDL's "offscreen" video driver (SDL_VIDEODRIVER=offscreen) runs all of this without an X server;
// Open picks it by itself when there is no display and no driver was asked for.
#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/window/PointerEvent.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;
typedef void* SDL_GLContext;
struct _SDL_GameController;

namespace scramble {

class Input;

struct WindowConfig {
    std::string title = "Scramble";
    int width = 1280, height = 720;
    /// Not shown (screenshots, tests).
    bool hidden = false;
    bool resizable = true;
    /// Waits for the display's refresh between frames.
    bool vsync = true;
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens the window and makes its context current; false with `error` when SDL or the driver
    /// cannot (no display, no OpenGL 3.3).
    bool Open(const WindowConfig& config, std::string& error);
    /// Keys are fed to `input` from now on (may be nullptr).
    void SetInput(Input* target) { input = target; }

    /// Handles every pending event. Returns false once the player has closed the window.
    bool PollEvents();
    /// Handles one event as if SDL had delivered it (tests push synthetic input through here too).
    void HandleEvent(const SDL_Event& event);
    void SwapBuffers();

    /// Pointer events since the last TakePointerEvents, oldest first.
    std::vector<PointerEvent> TakePointerEvents();
    /// The application went to the background (true: the window lost the focus, was minimised or
    /// hidden, or the system sent it away) or came back (false), as a phone pauses and resumes an
    /// app: one entry per change since the last call, oldest first. Losing the focus and being
    /// minimised together is one pause; coming back needs both the focus and the window restored.
    std::vector<bool> TakePauseChanges();
    bool IsApplicationPaused() const { return !hasFocus || isMinimized || isInBackground; }
    /// Movement from the held keys (WASD or arrows), -1..1 per axis, y forward.
    Vec2 KeyboardMove() const;
    /// Camera turn from the held keys (Q and E), -1..1.
    float KeyboardLook() const;
    /// The controller's left and right sticks, dead zone removed; zero without a controller.
    Vec2 ControllerMove() const { return leftStick; }
    Vec2 ControllerLook() const { return rightStick; }
    bool HasController() const { return controller != nullptr; }

    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    bool IsOpen() const { return window != nullptr; }
    SDL_Window* Handle() const { return window; }
    SDL_GLContext Context() const { return context; }
    /// The video driver SDL picked ("x11", "offscreen"...).
    std::string VideoDriver() const;

private:
    void SetKey(int scancode, bool pressed);
    void UpdateSize();
    /// Applies a change of focus or visibility and notes a pause or resume when it makes one.
    void SetPresence(bool& flag, bool value);
    void OpenController(int deviceIndex);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    _SDL_GameController* controller = nullptr;
    Input* input = nullptr;
    bool quit = false;
    bool held[512] = {};
    Vec2 leftStick{}, rightStick{};
    std::vector<PointerEvent> pointerEvents;
    std::vector<bool> pauseChanges;
    bool hasFocus = true, isMinimized = false, isInBackground = false;
    int drawableWidth = 0, drawableHeight = 0;
    int windowWidth = 0, windowHeight = 0;
};

}  // namespace scramble
