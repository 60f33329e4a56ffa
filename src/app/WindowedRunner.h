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
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/render/gl/Image.h"
#include "platform/uidraw/UiDrawer.h"
#include "platform/window/GameWindow.h"
#include "player/CharacterPoser.h"

namespace scramble {

class GameInterface;
class GlRenderer;
class GlFrameTarget;
class Input;
class ReplayPlayer;
class SceneObject;

class WindowedRunner {
public:
    explicit WindowedRunner(GameApp& app);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    /// Plays in the window until it is closed or quit is chosen (or writes the screenshot); the exit
    /// status.
    int Run();

    /// Plays `player`'s recorded game in the window until it is closed; the exit status. The viewer
    /// pauses, steps, changes the speed, jumps to a round and follows any contestant (WatchKeys);
    /// nothing the viewer does reaches the game. `player`'s game must not be started.
    int Watch(ReplayPlayer& player, int startRound = 0);
    /// The viewer left the replay with the back key (rather than closing the window).
    bool LeftWatching() const { return hasLeftWatching; }
    /// The viewer asked for a round behind the one shown: Watch ended so that the replay can start
    /// again (in a fresh app) at this round; 0 when not.
    int RewindRound() const { return rewindRound; }

    /// What "WATCH AGAIN" on the statistics screen asked for: the game's recording (closed) and the
    /// round in it, counted as ReplayPlayer::SeekRound counts. Run ends when it is pressed.
    struct WatchAgain {
        std::filesystem::path file;
        int round = 0;
    };
    const std::optional<WatchAgain>& WatchAgainRequest() const { return watchAgain; }
    /// After a frame: whether "WATCH AGAIN" was pressed in it; if so the recording is closed and
    /// WatchAgainRequest says what to watch.
    bool TakeWatchAgain();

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

    /// Watching a replay: the viewer's state, and one frame of the window at `dt` seconds of the
    /// wall clock (the speed turns it into recorded frames); false once the window is closed.
    struct Viewer {
        static constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4};
        int speed = 2;
        bool isPaused = false;
        /// Recorded frame time owed to the replay at this speed.
        double owed = 0;
        /// The contestant the camera follows, numbered as Contestant numbers them (0: the player's own
        /// camera).
        int follow = 0;
        /// A round asked for with the number keys; 0 when none.
        int seekRound = 0;
        std::string note;
        double noteUntil = 0;
    };
    /// Opens the window to watch `player`'s game and starts it (as Open does for a new game).
    bool OpenToWatch(ReplayPlayer& player, const WindowConfig& config, bool withAudio, std::string& error);
    bool WatchStep(ReplayPlayer& player, float dt, bool draw = true);
    Viewer& Viewing() { return viewer; }
    /// Contestant `number` as the viewer and a clip's --follow both name them: 0 the player's avatar,
    /// N the N-th bot of the round's field in the field's order (the bot manager's roster, which holds
    /// still through a round: a bot through the goal or out keeps its number, and the bots after it
    /// theirs). nullptr when the field has no such bot, or it is not on the course now.
    static SceneObject* Contestant(int number);
    /// The highest number Contestant takes now: the bots of the round's field.
    static int FieldBots();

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
    void WatchKeys(ReplayPlayer& player);
    void DrawReplayBar(UiDrawer& ui, ReplayPlayer& player);
    /// Draws the frame with the camera moved to the followed contestant, and puts it back.
    void DrawFollowing(int width, int height, float dt);
    /// Follows the next contestant on the course after the one followed, `step` (1 or -1) onwards.
    void FollowNext(int step);
    void Follow(int number);
    ReplayPlayer* watching = nullptr;
    bool hasLeftWatching = false;
    int rewindRound = 0;
    std::optional<WatchAgain> watchAgain;
    std::unique_ptr<Input> viewerKeys;
    Viewer viewer;
    double wallClock = 0;
    /// The keyboard or controller moved a joystick last frame (it is let go to 0 once).
    bool keysMoved = false, keysLooked = false;
};

}  // namespace scramble
