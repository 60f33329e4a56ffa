/*
 * Runs the game in a window, takes screenshots and plays recordings back for a viewer. Open sets
 * up window, renderer and interface in that order; after it Run loops over Step, Watch loops over
 * WatchStep, and Screenshot lets a ScreenDirector play to the wanted moment and captures it. The
 * `watching` pointer must be set before Open, which reads it to choose who receives the keys, what
 * is drawn over the game and which game starts. Drawing for all three goes through Draw, apart
 * from the overview picture.
 */
#include "app/WindowedRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/GameInterface.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScreenDirector.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/scene/Template.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerManager.h"

namespace scramble {

namespace {
// Global because an atexit handler takes no arguments; empty means there is nothing to remove.
std::filesystem::path gShotDataDir;

void RemoveShotDataDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing while the process exits.
    if (!gShotDataDir.empty()) std::filesystem::remove_all(gShotDataDir, ec);
}

// Limits a stick vector to length 1 and keeps its direction: (3, 4) becomes (0.6, 0.8), while
// (0.3, 0.4) stays as it is.
Vec2 Clamped(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1 ? Vec2{v.x / len, v.y / len} : v;
}
}  // namespace

WindowedRunner::WindowedRunner(GameApp& app) : app(app) {}

WindowedRunner::~WindowedRunner() {
    // GL objects go before the context does.
    ui.reset();
    shot.reset();
    renderer.reset();
}

void WindowedRunner::PrepareOptions(AppOptions& options) {
    // Only a screenshot or clip without a data directory of its own gets a temporary one, removed
    // again at exit.
    if ((options.screenshot.empty() && options.clip.empty()) || !options.dataDir.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "scramble-shot-XXXXXX").string();
    // mkdtemp writes the final name into the pattern's own buffer. On failure it returns null and
    // the options stay as they were.
    if (char* made = mkdtemp(pattern.data())) {
        gShotDataDir = made;
        options.dataDir = gShotDataDir;
        std::atexit(RemoveShotDataDir);
    }
}

// Returns false with the reason in `error`. The window comes first because the renderer needs its
// GL context, and the interface comes after the renderer it is initialised with. With `startGame`
// false everything is set up but neither the game nor the replay is started.
bool WindowedRunner::Open(const WindowConfig& config, bool withAudio, std::string& error, bool startGame) {
    if (!window.Open(config, error)) return false;
    if (watching) {
        // The viewer's keys work the replay; the game hears only what was recorded.
        viewerKeys = std::make_unique<Input>();
        window.SetInput(viewerKeys.get());
    } else {
        window.SetInput(app.GetEngine().GetSystem<Input>());
    }
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) return false;
    renderer->SetFigurePoser(&poser);
    renderer->Sprites().SetAssetsDir(app.GetEngine().Templates().AssetsDir());
    ui = std::make_unique<GameInterface>();
    if (!ui->Init(*renderer, error)) return false;
    if (withAudio) ui->OpenAudio();
    if (watching) {
        ui->SetPlayingRules(false);
        // A viewer does not play: the sticks and the jump button give way to the replay's bar.
        ui->Ui().showsControls = false;
        // The overlay reads `watching` each time it draws, so the player must outlive the
        // interface.
        ui->SetOverlay([this](UiDrawer& drawer) { DrawReplayBar(drawer, *watching); });
    }
    if (!startGame) return true;
    if (auto started = watching ? watching->Start() : app.StartGame(); !started)
        return error = started.Message(), false;
    Log::Diag("window", "video driver " + window.VideoDriver() + ", " + GlRenderer::RendererString());
    return true;
}

// Merges keyboard and controller into the on-screen sticks, so the game reads one source whatever
// the device. A stick being dragged by pointer is left alone.
void WindowedRunner::FeedControls() {
    ControlPanel* controls = ControlPanel::Existing();
    if (!controls || !controls->IsActive()) {
        // Forgets held keys while the panel is away; otherwise its return would bring a release
        // for a press that belonged to an earlier screen.
        keysMoved = keysLooked = false;
        return;
    }
    UiDrawer& drawer = ui->Ui();
    if (Joystick* move = controls->movementJoystick.Get(); move && !drawer.IsDragging(move)) {
        Vec2 keys = window.KeyboardMove(), pad = window.ControllerMove();
        // Key and pad add up before the limit: right on both gives (2, 0), which becomes (1, 0),
        // and right and up on the keys gives about (0.71, 0.71), so a diagonal is no faster.
        Vec2 m = Clamped({keys.x + pad.x, keys.y + pad.y});
        bool moving = m.x != 0 || m.y != 0;
        // Keys only ever set what they hold; once let go they return the stick to rest once, and
        // then leave it to the touch controls.
        if (moving || keysMoved) move->SetInput(m.x, m.y);
        keysMoved = moving;
    }
    if (Joystick* look = controls->lookJoyStick.Get(); look && !drawer.IsDragging(look)) {
        Vec2 pad = window.ControllerLook();
        // The keyboard only turns sideways; looking up and down comes from the pad alone.
        Vec2 l = Clamped({window.KeyboardLook() + pad.x, pad.y});
        bool looking = l.x != 0 || l.y != 0;
        if (looking || keysLooked) look->SetInput(l.x, l.y);
        keysLooked = looking;
    }
}

// Draws one finished frame into framebuffer `target`, 0 being the window. The output is bound
// again before the interface is drawn, since the world's rendering may leave another framebuffer
// bound.
void WindowedRunner::Draw(unsigned target, int width, int height, float dt) {
    Scene& scene = app.GetEngine().GetScene();
    ui->ApplyPalette();
    // One walk of the scene for the canvases serves both the question and the drawing.
    std::vector<UiDrawer::DrawnCanvas> canvases = ui->Ui().DrawnCanvases(scene);
    // When the canvases cover the world it is not rendered, and so there are no world labels to
    // pass on.
    if (ui->HidesWorld(canvases)) {
        renderer->SkipFrame(scene, width, height);
        GlRenderer::BindOutput(target, width, height);
        ui->Draw(scene, canvases, {}, width, height, dt);
        return;
    }
    ui->FadeContestants();
    renderer->Render(scene, width, height, target);
    GlRenderer::BindOutput(target, width, height);
    ui->Draw(scene, canvases, renderer->WorldLabels(), width, height, dt);
}

// Plays and optionally draws one live frame. Pointer events go to the interface before
// FeedControls, which asks whether a stick is being dragged, and both come before the engine frame
// that uses the sticks. A closing window or a quit request still finishes this frame and is
// reported by the false result.
bool WindowedRunner::Step(float dt, bool draw) {
    bool open = window.PollEvents();
    for (bool pauseStatus : window.TakePauseChanges()) app.OnApplicationPause(pauseStatus);
    for (const PointerEvent& e : window.TakePointerEvents()) ui->HandlePointer(e);
    FeedControls();
    Engine& engine = app.GetEngine();
    ui->BeforeFrame();
    engine.Frame(dt);
    ui->AfterFrame(engine.GetScene());
    if (draw) {
        Draw(0, window.DrawableWidth(), window.DrawableHeight(), dt);
        window.SwapBuffers();
    }
    return open && !ui->QuitRequested();
}

// Draws into an offscreen target that is kept between calls and returns its pixels; the image is
// empty when the target cannot be made.
Image WindowedRunner::Capture(int width, int height, bool overview) {
    if (!shot) shot = std::make_unique<GlFrameTarget>();
    if (shot->Width() != width || shot->Height() != height)
        if (!shot->Create(width, height, 4) && !shot->Create(width, height, 1)) return {};
    Scene& scene = app.GetEngine().GetScene();
    StageManager* stages = overview ? StageManager::Existing() : nullptr;
    // Without a current stage the overview falls through to the ordinary picture.
    if (StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr) {
        SceneObject& root = stage->Object();
        ui->ApplyPalette();
        renderer->RenderSubtree(scene, root,
                                renderer->OverviewPose(scene, root, float(width) / float(height)), width,
                                height, shot->DrawFramebuffer());
    } else {
        Draw(shot->DrawFramebuffer(), width, height, ScreenDirector::kFrameTime);
    }
    Image image = shot->Read();
    // Drawing left the offscreen target bound, so the window's output is put back for whatever is
    // drawn next.
    GlRenderer::BindOutput(0, window.DrawableWidth(), window.DrawableHeight());
    return image;
}

// Returns the process's exit code: 0 for a written picture, 2 when the request is contradictory or
// the screen is not reached, 4 when drawing or writing fails.
int WindowedRunner::Screenshot() {
    const AppOptions& o = app.Options();
    ScreenDirector director(app.GetEngine());
    Expected<bool> reached = true;
    if (!o.stage.empty()) {
        if (!o.screen.empty() && o.screen != "play") {
            std::fprintf(stderr, "scramble: --stage goes with --at (or --screen play), not --screen %s\n",
                         o.screen.c_str());
            return 2;
        }
        // The catalogue is read after the first frame made the managers.
        app.GetEngine().Frame(ScreenDirector::kFrameTime);
        reached = director.UseOnlyStage(o.stage);
        // Without --at the picture is taken 4 seconds after the release.
        if (reached) reached = director.ReachStageMoment(o.at.value_or(4.0));
    } else {
        // Without --screen the main menu is pictured.
        reached = director.Reach(o.screen.empty() ? "menu" : o.screen);
    }
    if (!reached) {
        std::fprintf(stderr, "scramble: %s\n", reached.Message().c_str());
        return 2;
    }
    // The first drawn frame builds the interface's layout; the second is the picture.
    Capture(o.width, o.height);
    Image image = Capture(o.width, o.height, o.overview);
    if (image.Empty()) {
        std::fprintf(stderr, "scramble: the driver refused an offscreen picture of %dx%d\n", o.width,
                     o.height);
        return 4;
    }
    std::string error;
    if (!PngFile::Write(o.screenshot, image, error)) {
        std::fprintf(stderr, "scramble: %s\n", error.c_str());
        return 4;
    }
    std::printf("scramble: wrote %s (%dx%d, %s)\n", o.screenshot.string().c_str(), image.width, image.height,
                GlRenderer::RendererString().c_str());
    return 0;
}

// Plays the live game until the window closes, the player quits or asks to watch a round again.
// Returns 4 if nothing could be opened; a screenshot uses a hidden window without vsync or sound
// and returns from its own path.
int WindowedRunner::Run() {
    const AppOptions& o = app.Options();
    bool screenshot = !o.screenshot.empty();
    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.hidden = screenshot;
    config.vsync = !screenshot;
    std::string error;
    if (!Open(config, !screenshot, error)) {
        std::fprintf(stderr, "scramble: %s\n", error.c_str());
        return 4;
    }
    if (screenshot) return Screenshot();
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        // A long stall (a dragged window, a breakpoint) must not become one giant physics step.
        float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        // Step comes first, so a request made in this frame is seen at once, and a closing window
        // ends the loop without asking for one.
        if (!Step(dt) || TakeWatchAgain()) break;
    }
    app.FinishRecording();
    return 0;
}

// Turns the round chosen on the stats panel, counted within the current game, into a round of the
// whole recording. On success it finishes the recording and leaves file and round in `watchAgain`;
// otherwise it returns false and play goes on.
bool WindowedRunner::TakeWatchAgain() {
    std::optional<int> round = ui->TakeWatchAgain();
    ReplayRecorder* recorder = app.Recorder();
    GameStatsPanel* stats = GameStatsPanel::Existing();
    if (!round || !recorder || !stats) return false;
    int reached = 0;
    for (const auto& marker : stats->roundObject)
        reached += marker.Get() && marker.Get()->ActiveInHierarchy();
    int played = int(recorder->RoundStarts().size());
    // With 5 rounds recorded and 2 reached in this game, the game's round 1 is 5 - 2 + 1 = 4 in
    // the recording.
    int wanted = played - reached + *round;
    // Refuses a round the game did not reach, or one that would lie before the recording's first.
    if (*round > reached || wanted < 1) return false;
    app.FinishRecording();
    watchAgain = WatchAgain{recorder->File(), wanted};
    return true;
}

// Number 0 is the player and 1 to FieldBots() are the bots, at index number - 1. Gives nullptr for
// a number outside that range and for a contestant no longer active, so callers must check.
SceneObject* WindowedRunner::Contestant(int number) {
    SceneObject* found = nullptr;
    if (number == 0) {
        if (PlayerManager* player = PlayerManager::Existing()) found = player->characterObject.Get();
    } else if (EnemyManager* bots = EnemyManager::Existing(); bots && number > 0 && number <= FieldBots()) {
        if (EnemyObject* bot = bots->enemyList[size_t(number - 1)].Get()) found = &bot->Object();
    }
    return found && found->ActiveInHierarchy() ? found : nullptr;
}

int WindowedRunner::FieldBots() {
    EnemyManager* bots = EnemyManager::Existing();
    return bots ? int(bots->enemyList.size()) : 0;
}

bool WindowedRunner::OpenToWatch(ReplayPlayer& player, const WindowConfig& config, bool withAudio,
                                 std::string& error) {
    // Set ahead of Open, which would otherwise wire the keys to the game and start a live one.
    watching = &player;
    return Open(config, withAudio, error);
}

// Shows a recording until it is left, the window closes or a rewind is asked for. The loop cannot
// rewind by itself: it ends with `rewindRound` set. Returns 4 if the window could not be opened,
// otherwise 0.
int WindowedRunner::Watch(ReplayPlayer& player, int startRound) {
    const AppOptions& o = app.Options();
    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.vsync = true;
    std::string error;
    if (!OpenToWatch(player, config, true, error)) {
        std::fprintf(stderr, "scramble: %s\n", error.c_str());
        return 4;
    }
    if (startRound > 0 && !player.SeekRound(startRound)) {
        viewer.note = "The recording ends before round " + std::to_string(startRound);
        viewer.noteUntil = 3;
    }
    // The clock starts after the seek, so the time spent seeking is not counted as the first
    // frame's.
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        if (!WatchStep(player, dt) || hasLeftWatching || rewindRound) break;
    }
    return 0;
}

void WindowedRunner::Follow(int number) {
    viewer.follow = number;
    // Every bot is a "Bot": they go by their number in the field, the one a clip's --follow takes.
    viewer.note =
        number == 0 ? std::string("Following the player") : "Following bot " + std::to_string(number);
    viewer.noteUntil = wallClock + 2;
}

void WindowedRunner::FollowNext(int step) {
    // Those through the goal or out are passed over; the player's own camera is always there.
    int count = FieldBots() + 1;
    // The last try, i equal to count, lands on the present number again, so the search ends even
    // when nobody else is left.
    for (int i = 1; i <= count; ++i) {
        // The added count keeps the remainder from going negative: with 4 contestants, stepping -1
        // from 0 gives (-1 + 4) % 4 = 3.
        int number = ((viewer.follow + step * i) % count + count) % count;
        if (number == 0 || Contestant(number)) return Follow(number);
    }
}

void WindowedRunner::WatchKeys(ReplayPlayer& player) {
    Input& keys = *viewerKeys;
    // This Input belongs to no engine, so its frame is begun by hand, after the window's events
    // were polled and before the first key is asked for.
    keys.BeginFrame();
    if (keys.GetKeyDown(Key::Escape)) hasLeftWatching = true;
    if (keys.GetKeyDown(Key::Space) || keys.GetKeyDown(Key::P)) viewer.isPaused = !viewer.isPaused;
    int speeds = int(std::size(Viewer::kSpeeds));
    if (keys.GetKeyDown(Key::Up) || keys.GetKeyDown(Key::W))
        viewer.speed = std::min(speeds - 1, viewer.speed + 1);
    if (keys.GetKeyDown(Key::Down) || keys.GetKeyDown(Key::S)) viewer.speed = std::max(0, viewer.speed - 1);
    if (keys.GetKeyDown(Key::Right) || keys.GetKeyDown(Key::D)) FollowNext(1);
    if (keys.GetKeyDown(Key::Left) || keys.GetKeyDown(Key::A)) FollowNext(-1);
    // Only notes the wish; WatchStep carries out the seek once the keys and clicks are handled.
    if (keys.GetKeyDown(Key::E)) viewer.seekRound = player.Round() + 1;
    // A game cannot be wound back: a round behind starts the replay again and plays fast to it.
    if (keys.GetKeyDown(Key::Q)) rewindRound = std::max(1, player.Round() - 1);
    if (keys.GetKeyDown(Key::Enter)) {
        // One recorded frame, then still.
        viewer.isPaused = true;
        player.Step();
    }
    for (const PointerEvent& e : window.TakePointerEvents()) {
        if (e.phase != PointerEvent::Phase::Down) continue;
        // The contestant drawn nearest the click, within a hand's breadth of it.
        Camera* camera = Camera::Main();
        if (!camera) continue;
        float w = float(window.DrawableWidth()), h = float(window.DrawableHeight());
        // The radius is 6% of the longer side, about 77 pixels in a 1280-wide window. It shrinks
        // to each closer hit, so the nearest contestant wins.
        float best = 0.06f * std::max(w, h);
        int picked = -1;
        for (int number = 0; number <= FieldBots(); ++number) {
            SceneObject* contestant = Contestant(number);
            if (!contestant) continue;
            // Aims one unit above the contestant's origin and works in the camera's space, where z
            // is the distance ahead.
            Vec3 local = camera->Object().transform.InverseTransformPoint(contestant->transform.Position() +
                                                                          Vec3{0, 1, 0});
            // Points behind the near plane are skipped: dividing by a negative z would mirror them
            // into the picture.
            if (local.z <= camera->nearClip) continue;
            // Scale of the vertical field of view: 60 degrees gives 1 / tan(30°) = 1.73. At 720
            // pixels high, a point 1 up and 10 ahead lands 1.73 * 0.1 * 360 = 62 pixels above the
            // centre.
            float f = 1.0f / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
            // Width also scales by the height, since the field of view is vertical and pixels are
            // square.
            float sx = w * 0.5f + local.x / local.z * f * h * 0.5f;
            float sy = h * 0.5f - local.y / local.z * f * h * 0.5f;
            float d = std::hypot(sx - e.x, sy - e.y);
            if (d < best) best = d, picked = number;
        }
        // A click near nobody leaves the followed contestant unchanged.
        if (picked >= 0) Follow(picked);
    }
}

// Advances the replay by `dt` of real time times the chosen speed and draws the result. The time
// still to be played is kept in `viewer.owed`, since recorded frames and screen frames need not be
// equally long. Returns false once the window is closed.
bool WindowedRunner::WatchStep(ReplayPlayer& player, float dt, bool draw) {
    bool open = window.PollEvents();
    // Taken and dropped, so that a pause of the viewer's window does not reach the recorded game.
    window.TakePauseChanges();
    wallClock += dt;
    WatchKeys(player);
    if (viewer.seekRound > 0) {
        int wanted = viewer.seekRound;
        viewer.seekRound = 0;
        if (player.SeekRound(wanted)) {
            viewer.note = "Round " + std::to_string(wanted);
        } else {
            viewer.note = "The recording ends before round " + std::to_string(wanted);
        }
        viewer.noteUntil = wallClock + 2;
        // Time owed from before the jump must not be played on top of it.
        viewer.owed = 0;
    }
    Engine& engine = app.GetEngine();
    float played = 0;
    if (!viewer.isPaused) {
        viewer.owed += double(dt) * Viewer::kSpeeds[viewer.speed];
        // Recorded frames until the owed time is used up; a slow machine skips drawing, not frames.
        int budget = 16;
        // A frame is played once half its time is owed, which absorbs jitter: with 0.009 s owed, a
        // frame of 0.0167 s plays and leaves -0.0077 s for the next one to make up.
        while (!player.AtEnd() && viewer.owed >= player.NextFrameTime() * 0.5 && budget-- > 0) {
            viewer.owed -= player.NextFrameTime();
            played += player.NextFrameTime();
            player.Step();
        }
        // The budget falls below 0 only when a 17th frame was still due. The backlog is then
        // dropped, or a slow machine would fall further behind with each step.
        if (budget < 0) viewer.owed = 0;
        if (player.AtEnd()) viewer.owed = 0;
    }
    ui->AfterFrame(engine.GetScene());
    if (draw) {
        // Animations of the interface follow the replayed time, and real time when no frame was
        // played, as in a pause.
        DrawFollowing(window.DrawableWidth(), window.DrawableHeight(), played > 0 ? played : dt);
        window.SwapBuffers();
    }
    return open;
}

// Draws the game as the player's camera sees it, or with that camera moved over to the followed
// bot for this one picture.
void WindowedRunner::DrawFollowing(int width, int height, float dt) {
    Camera* camera = Camera::Main();
    // A followed bot through the goal or out leaves the picture to the player's camera.
    // The avatar still stands where it went through the goal, which the camera's turn is taken from.
    PlayerManager* players = PlayerManager::Existing();
    SceneObject* avatar = players ? players->characterObject.Get() : nullptr;
    SceneObject* target = viewer.follow > 0 ? Contestant(viewer.follow) : nullptr;
    if (!camera || !target || !avatar) {
        Draw(0, width, height, dt);
        return;
    }
    // The player's camera keeps its turn and distance; only its centre moves to the followed one. It
    // is put back before the next frame: the game steers by it.
    Transform& lens = camera->Object().transform;
    Vec3 savedPosition = lens.LocalPosition();
    Quat savedRotation = lens.LocalRotation();
    // The offset is taken in world space: a camera at (0, 5, -8) with the avatar at the origin
    // goes to (10, 5, -5) for a bot at (10, 0, 3).
    Vec3 offset = lens.Position() - avatar->transform.Position();
    lens.SetPosition(target->transform.Position() + offset);
    Draw(0, width, height, dt);
    // The local pose is restored, since it is what was saved; writing back a world position could
    // pick up rounding from the parent and make the replay drift.
    lens.SetLocalPosition(savedPosition);
    lens.SetLocalRotation(savedRotation);
}

// Draws the viewer's status bar over the finished picture: state, time, speed, round and keys,
// with a passing note near the top. It runs inside the interface's drawing and changes nothing in
// the replay.
void WindowedRunner::DrawReplayBar(UiDrawer& drawer, ReplayPlayer& player) {
    const Color ink = Color::Hex(0x2b2350), purple = Color::Hex(0x8338ec);
    // Bottom right, where the jump button stands in play: clear of the round's counter and clock, of
    // the panels' titles and of the ad banner at the bottom left.
    PixelRect bar = drawer.Layout({1, 0}, {1, 0}, {-524, 66}, {1000, 104});
    drawer.DrawPanel(bar, Color{1, 1, 1, 0.88f}, 48);
    double seconds = player.PlayedSeconds(), total = player.TotalSeconds();
    // The round and the bot as a clip's --round and --follow name them.
    std::string round = player.Round() ? "round " + std::to_string(player.Round()) : std::string();
    if (viewer.follow > 0) round += "  bot " + std::to_string(viewer.follow);
    char text[200];
    // Seconds are padded to four characters, so 65.5 reads 1:05.5. A text longer than the buffer
    // is cut off, not overrun.
    std::snprintf(text, sizeof text, "REPLAY  %s  %d:%04.1f / %d:%04.1f  %gx  %s",
                  viewer.isPaused ? "||" : ">", int(seconds) / 60, std::fmod(seconds, 60.0), int(total) / 60,
                  std::fmod(total, 60.0), double(Viewer::kSpeeds[viewer.speed]), round.c_str());
    float inset = 30 * drawer.Scale();
    PixelRect line{bar.x0 + inset, bar.y0, bar.x1 - inset, bar.y0 + bar.Height() * 0.6f};
    drawer.DrawText(line, text, 42, purple, TextAlign::Center, false);
    PixelRect hint{bar.x0 + inset, bar.y0 + bar.Height() * 0.55f, bar.x1 - inset,
                   bar.y1 - 6 * drawer.Scale()};
    drawer.DrawText(hint,
                    "SPACE pause  ENTER step  UP/DOWN speed  LEFT/RIGHT/click follow  Q/E round  ESC leave",
                    24, ink, TextAlign::Center, false);
    // `noteUntil` is a moment on `wallClock`, which WatchStep advances in real time, so a note
    // fades out of view during a pause too.
    if (wallClock < viewer.noteUntil && !viewer.note.empty()) {
        PixelRect note = drawer.Layout({0.5f, 1}, {0.5f, 1}, {-20, -160}, {1000, 64});
        drawer.DrawText(note, viewer.note, 40, Color::White(), TextAlign::Center, true);
    }
}

}  // namespace scramble
