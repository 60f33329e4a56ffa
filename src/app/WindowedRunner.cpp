#include "app/WindowedRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/GameInterface.h"
#include "app/ScreenDirector.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/scene/Template.h"
#include "platform/ui/Joystick.h"

namespace scramble {

namespace {
std::filesystem::path gShotDataDir;

void RemoveShotDataDir() {
    std::error_code ec;
    if (!gShotDataDir.empty()) std::filesystem::remove_all(gShotDataDir, ec);
}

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
    if ((options.screenshot.empty() && options.clip.empty()) || !options.dataDir.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "scramble-shot-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
        gShotDataDir = made;
        options.dataDir = gShotDataDir;
        std::atexit(RemoveShotDataDir);
    }
}

bool WindowedRunner::Open(const WindowConfig& config, bool withAudio, std::string& error, bool startGame) {
    if (!window.Open(config, error)) return false;
    window.SetInput(app.GetEngine().GetSystem<Input>());
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) return false;
    renderer->SetFigurePoser(&poser);
    renderer->Sprites().SetAssetsDir(app.GetEngine().Templates().AssetsDir());
    ui = std::make_unique<GameInterface>();
    if (!ui->Init(*renderer, error)) return false;
    if (withAudio) ui->OpenAudio();
    if (!startGame) return true;
    if (auto started = app.StartGame(); !started) return error = started.Message(), false;
    Log::Diag("window", "video driver " + window.VideoDriver() + ", " + GlRenderer::RendererString());
    return true;
}

void WindowedRunner::FeedControls() {
    ControlPanel* controls = ControlPanel::Existing();
    if (!controls || !controls->IsActive()) {
        keysMoved = keysLooked = false;
        return;
    }
    UiDrawer& drawer = ui->Ui();
    if (Joystick* move = controls->movementJoystick.Get(); move && !drawer.IsDragging(move)) {
        Vec2 keys = window.KeyboardMove(), pad = window.ControllerMove();
        Vec2 m = Clamped({keys.x + pad.x, keys.y + pad.y});
        bool moving = m.x != 0 || m.y != 0;
        // Keys only ever set what they hold; once let go they return the stick to rest once, and
        // then leave it to the touch controls.
        if (moving || keysMoved) move->SetInput(m.x, m.y);
        keysMoved = moving;
    }
    if (Joystick* look = controls->lookJoyStick.Get(); look && !drawer.IsDragging(look)) {
        Vec2 pad = window.ControllerLook();
        Vec2 l = Clamped({window.KeyboardLook() + pad.x, pad.y});
        bool looking = l.x != 0 || l.y != 0;
        if (looking || keysLooked) look->SetInput(l.x, l.y);
        keysLooked = looking;
    }
}

void WindowedRunner::Draw(unsigned target, int width, int height, float dt) {
    Scene& scene = app.GetEngine().GetScene();
    ui->ApplyPalette();
    renderer->Render(scene, width, height, target);
    GlRenderer::BindOutput(target, width, height);
    ui->Draw(scene, renderer->WorldLabels(), width, height, dt);
}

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

Image WindowedRunner::Capture(int width, int height, bool overview) {
    if (!shot) shot = std::make_unique<GlFrameTarget>();
    if (shot->Width() != width || shot->Height() != height)
        if (!shot->Create(width, height, 4) && !shot->Create(width, height, 1)) return {};
    Scene& scene = app.GetEngine().GetScene();
    StageManager* stages = overview ? StageManager::Existing() : nullptr;
    if (StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr) {
        SceneObject& root = stage->Object();
        ui->ApplyPalette();
        renderer->RenderSubtree(scene, root, renderer->OverviewPose(scene, root, float(width) / float(height)), width,
                                height, shot->DrawFramebuffer());
    } else {
        Draw(shot->DrawFramebuffer(), width, height, ScreenDirector::kFrameTime);
    }
    Image image = shot->Read();
    GlRenderer::BindOutput(0, window.DrawableWidth(), window.DrawableHeight());
    return image;
}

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
        if (reached) reached = director.ReachStageMoment(o.at.value_or(4.0));
    } else {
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
        std::fprintf(stderr, "scramble: the driver refused an offscreen picture of %dx%d\n", o.width, o.height);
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
        if (!Step(dt)) break;
    }
    return 0;
}

}  // namespace scramble
