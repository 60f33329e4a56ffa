/*
 * Opens the SDL window with its OpenGL context and turns SDL's event queue into game input. Open
 * must succeed before anything is drawn or swapped; after that PollEvents drains the queue through
 * HandleEvent and then samples the controller's sticks. Keys go two ways, into the `held` table
 * that KeyboardMove and KeyboardLook read, and into Input when one is set. Pointer events and
 * pause changes pile up in vectors until the Take methods hand them over. Mouse and finger
 * positions are both stored in drawable pixels, so readers need not know the window's own units.
 */
#include "platform/window/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace scramble {

namespace {
// SDL's axes run from -32768 to 32767, so the lowest value divides to slightly below -1; the clamp
// brings it back to exactly -1.
float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = float(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::fmax(-1.0f, std::fmin(1.0f, v));
}

Vec2 DeadZone(Vec2 v) {
    // A radial dead zone, rescaled so that the stick still reaches full value at its rim.
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    const float dead = 0.18f;
    // This return also keeps a centred stick, whose length is 0, away from the divisions below.
    if (len < dead) return {0, 0};
    float scaled = std::fmin(1.0f, (len - dead) / (1 - dead));
    return {v.x / len * scaled, v.y / len * scaled};
}

// Returns false for a key without a mapping and leaves `out` untouched, so the caller may read
// `out` only after true.
bool KeyFor(int scancode, Key& out) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            out = Key::Escape;
            return true;
        case SDL_SCANCODE_SPACE:
            out = Key::Space;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_Q:
            out = Key::Q;
            return true;
        case SDL_SCANCODE_E:
            out = Key::E;
            return true;
        case SDL_SCANCODE_P:
            out = Key::P;
            return true;
        case SDL_SCANCODE_F3:
            out = Key::F3;
            return true;
        default:
            return false;
    }
}
}  // namespace

// The context goes before the window it was made for, and the controller before its subsystem is
// shut down. SDL counts subsystem starts, so this gives back only what this window's Open took;
// the extra video start held there stays.
GameWindow::~GameWindow() {
    if (controller) SDL_GameControllerClose(controller);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Each failure fills `error` and yields false through the comma operator. A window or context made
// before the failure stays in its member for the destructor to release.
bool GameWindow::Open(const WindowConfig& config, std::string& error) {
    // Without a display the offscreen driver draws all the same (screenshots, tests, CI).
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as no display. The driver has to be chosen before
    // SDL_InitSubSystem, because SDL reads SDL_VIDEODRIVER when video starts.
    if (!std::getenv("SDL_VIDEODRIVER") && (!display || !*display) && (!wayland || !*wayland))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Fingers are handled as fingers; SDL must not also turn them into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is off too: a mouse click that also arrived as a finger would be
    // queued as two pointer events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return error = std::string("SDL video: ") + SDL_GetError(), false;
    // Video and the GL library stay loaded for the rest of the process once a window has opened:
    // unloading Mesa's driver with the last window strands what its globals still hold (a leak
    // report per window in tests), and a game that reopens a window need not load it again.
    static bool isVideoHeld = false;
    // A second start on top of the one above, with no matching quit: the count goes to 2, and the
    // destructor brings it back to 1, not 0. The flag is static, so later windows do not add to
    // it.
    if (!isVideoHeld && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            Log::Diag("window", std::string("cannot keep the GL library loaded: ") + SDL_GetError());
        isVideoHeld = true;
    }
    // Not fatal, unlike video: the game can still be played with keyboard, mouse or touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Diag("window", std::string("no game controller support: ") + SDL_GetError());
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.width, config.height, flags);
    if (!window) return error = std::string("cannot open a window: ") + SDL_GetError(), false;
    context = SDL_GL_CreateContext(window);
    if (!context) return error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError(), false;
    SDL_GL_MakeCurrent(window, context);
    // epoxy reports major * 10 + minor, so 33 means 3.3. It asks the current context, which is why
    // SDL_GL_MakeCurrent comes first.
    if (epoxy_gl_version() < 33)
        return error =
                   "the driver offers OpenGL " + std::to_string(epoxy_gl_version()) + ", the game needs 3.3",
               false;
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    // Joystick indices also cover devices SDL has no controller mapping for; those are skipped,
    // and the first one that has a mapping is tried.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            OpenController(i);
            break;
        }
    UpdateSize();
    return true;
}

std::string GameWindow::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while video is not started, and a std::string must not be built from null.
    return d ? d : "";
}

// On a high-density display the drawable may have more pixels than the window has units, so both
// sizes are kept. If either is reported as zero, it takes the other's value, which makes the scale
// between them 1.
void GameWindow::UpdateSize() {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) SDL_GetWindowSize(window, &drawableWidth, &drawableHeight);
    if (windowWidth <= 0 || windowHeight <= 0) windowWidth = drawableWidth, windowHeight = drawableHeight;
}

void GameWindow::OpenController(int deviceIndex) {
    // The first controller keeps its place; one plugged in later is ignored while it is open.
    if (controller) return;
    controller = SDL_GameControllerOpen(deviceIndex);
    if (controller)
        Log::Diag("window", std::string("game controller: ") + SDL_GameControllerName(controller));
}

void GameWindow::SetKey(int scancode, bool pressed) {
    // Recorded even without an Input and for keys KeyFor does not know, so KeyboardMove and
    // KeyboardLook work on their own. The range check guards the table's 512 entries.
    if (scancode >= 0 && scancode < 512) held[scancode] = pressed;
    Key key;
    if (input && KeyFor(scancode, key)) input->SetKey(key, pressed);
}

bool GameWindow::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Read after the queue is drained, so a controller removed in this round is already null.
    // SDL's vertical axes grow downwards; the minus makes pushing the stick up positive, in line
    // with KeyboardMove.
    if (controller) {
        leftStick = DeadZone({StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                              -StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)});
        rightStick = DeadZone({StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX),
                               -StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY)});
    }
    return !quit;
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    // Mouse events come in window units. With a window 1280 wide and a drawable 2560 wide, x = 100
    // becomes 200.
    auto toDrawable = [&](float x, float y) {
        float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1;
        float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1;
        return std::pair<float, float>{x * sx, y * sy};
    };
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while away must not stay held.
                for (int i = 0; i < 512; ++i)
                    if (held[i]) SetKey(i, false);
            }
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPresence(hasFocus, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPresence(hasFocus, true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPresence(isMinimized, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPresence(isMinimized, false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPresence(isInBackground, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPresence(isInBackground, false);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key down reports a single press.
            if (!e.key.repeat) SetKey(e.key.keysym.scancode, true);
            break;
        case SDL_KEYUP:
            SetKey(e.key.keysym.scancode, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                auto [x, y] = toDrawable(float(e.button.x), float(e.button.y));
                pointerEvents.push_back(
                    {PointerEvent::kMouse,
                     e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, x,
                     y});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            {
                auto [x, y] = toDrawable(float(e.motion.x), float(e.motion.y));
                pointerEvents.push_back({PointerEvent::kMouse, PointerEvent::Phase::Move, x, y});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                                        : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                 : PointerEvent::Phase::Move;
            // Finger ids are non-negative; keep them apart from the mouse.
            int64_t id = int64_t(e.tfinger.fingerId) & 0x7fffffffffffffffLL;
            // Finger positions are fractions of the window, so they are multiplied by the drawable
            // size directly instead of going through toDrawable: 0.5 on a 2560 wide drawable is
            // 1280.
            pointerEvents.push_back(
                {id, phase, e.tfinger.x * float(drawableWidth), e.tfinger.y * float(drawableHeight)});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal carries the joystick's instance id, whereas the added event above carries
            // a device index; the two must not be compared or swapped.
            if (controller &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cdevice.which) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
                // PollEvents stops updating the sticks without a controller, so the last push
                // would otherwise last for ever.
                leftStick = rightStick = {};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Buttons go straight to Input as keys and bypass `held`, so they do not affect
            // KeyboardMove.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    if (input) input->SetKey(Key::Space, down);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_START:
                    if (input) input->SetKey(Key::Escape, down);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void GameWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

// `flag` refers to one of the three members IsApplicationPaused reads, so the old state must be
// taken before the assignment. Focus lost, then minimised, records one true; restoring alone
// records nothing, and regaining focus then records false.
void GameWindow::SetPresence(bool& flag, bool value) {
    bool wasPaused = IsApplicationPaused();
    flag = value;
    if (IsApplicationPaused() != wasPaused) pauseChanges.push_back(IsApplicationPaused());
}

std::vector<bool> GameWindow::TakePauseChanges() {
    std::vector<bool> out;
    // The swap leaves the member empty, so each change is handed out once.
    out.swap(pauseChanges);
    return out;
}

std::vector<PointerEvent> GameWindow::TakePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointerEvents);
    return out;
}

// Opposite keys cancel out, and a letter held with its arrow counts once. W and D together give
// (1, 1), scaled to about (0.71, 0.71) so that diagonals are no faster; with no keys the length is
// 0 and nothing is divided.
Vec2 GameWindow::KeyboardMove() const {
    float x = 0, y = 0;
    if (held[SDL_SCANCODE_A] || held[SDL_SCANCODE_LEFT]) x -= 1;
    if (held[SDL_SCANCODE_D] || held[SDL_SCANCODE_RIGHT]) x += 1;
    if (held[SDL_SCANCODE_W] || held[SDL_SCANCODE_UP]) y += 1;
    if (held[SDL_SCANCODE_S] || held[SDL_SCANCODE_DOWN]) y -= 1;
    float len = std::sqrt(x * x + y * y);
    return len > 1 ? Vec2{x / len, y / len} : Vec2{x, y};
}

// E alone gives 1, Q alone -1, and both together 0.
float GameWindow::KeyboardLook() const {
    return (held[SDL_SCANCODE_E] ? 1.0f : 0.0f) - (held[SDL_SCANCODE_Q] ? 1.0f : 0.0f);
}

}  // namespace scramble
