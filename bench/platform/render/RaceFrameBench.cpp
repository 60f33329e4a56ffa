// One rendered frame of a full race: the shipped game played into "Wobbly Heights" with the player
// and 29 bots, the light as a stage sets it (straight down, soft shadows), drawn at 1280 x 720 with
// the interface on top, exactly as the windowed front end draws a frame.
//
// Run it under Xvfb with Mesa's software renderer (the label names the renderer):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/platform/render/render_bench
// Budgets, on a quiet machine: at least 50 frames per second there; game_ms (what the processor
// spends on the game's own frame plus handing the frame to the driver, without waiting for drawing to
// finish) at most 2 ms; frame pacing: no frame of the steady race over 2.5 times the median
// (max_over_median); peak_MB (the process's peak resident memory, the whole windowed game) at most 300.
//
// The window draws every frame of the count-down before the race, so by then the driver has compiled
// its shader variants and the interface has painted its pictures: the last half second before the
// measured five is drawn here the same way and not counted. Without it the first measured frame
// pays for all of that (three times the median) and stands for no frame the player sees.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameInterface.h"
#include "app/ScreenDirector.h"
#include "app/WindowedRunner.h"
#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

/// Processor time of the calling thread: the game's own work, not the time it spends waiting for
/// the driver's rasteriser threads.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Processor time of the whole process: the game's thread and the driver's rasteriser threads.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

/// Seconds of the race drawn before the measured frames.
constexpr double kWarmUpSeconds = 0.5;

void BM_RenderedRaceFrame(benchmark::State& state) {
    Log::SetEcho(false);
    testing::TempDir data;
    AppOptions options;
    options.seed = 1;
    options.dataDir = data.Path();
    options.countryUrl = "http://127.0.0.1:9/country.txt";
    GameApp app(options);
    if (!app.Boot().Ok()) return state.SkipWithError("the game did not boot");
    WindowedRunner runner(app);
    WindowConfig config;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    if (!runner.Open(config, false, error)) return state.SkipWithError(error.c_str());
    ScreenDirector director(runner.GetEngine());
    runner.GetEngine().Frame(ScreenDirector::kFrameTime);
    if (!director.UseOnlyStage("WobblyHeights").Ok() || !director.ReachStageMoment(3 - kWarmUpSeconds).Ok())
        return state.SkipWithError("the race did not start");
    Light* sun = runner.GetEngine().GetScene().FindObjectOfType<Light>();
    if (!sun || sun->shadows != LightShadows::Soft)
        return state.SkipWithError("the stage's light casts no soft shadows");
    EnemyManager* bots = EnemyManager::Existing();
    int contestants = 1 + (bots ? int(bots->enemyList.size()) : 0);

    const int w = 1280, h = 720;
    GlFrameTarget target;
    if (!target.Create(w, h)) return state.SkipWithError("no 1280x720 framebuffer");
    GameInterface& ui = runner.Interface();
    Engine& engine = runner.GetEngine();
    using Clock = std::chrono::steady_clock;
    GlRenderer& renderer = runner.Renderer();
    Scene& scene = engine.GetScene();
    double update = 0, own = 0, interface = 0, threadCpu = 0;
    std::vector<double> frameMs;
    frameMs.reserve(size_t(state.max_iterations));
    for (int i = 0; i < int(kWarmUpSeconds / ScreenDirector::kFrameTime + 0.5); ++i) {
        ui.BeforeFrame();
        engine.Frame(ScreenDirector::kFrameTime);
        ui.AfterFrame(scene);
        ui.FadeContestants();
        renderer.Render(scene, w, h, target.DrawFramebuffer());
        ui.Draw(scene, renderer.WorldLabels(), w, h, ScreenDirector::kFrameTime);
        glFinish();
    }
    double process0 = ProcessSeconds();
    for (auto _ : state) {
        double c0 = ThreadSeconds();
        auto t0 = Clock::now();
        ui.BeforeFrame();
        engine.Frame(ScreenDirector::kFrameTime);
        ui.AfterFrame(scene);
        // The window fades the contestants in the camera's way before each picture.
        ui.FadeContestants();
        auto t1 = Clock::now();
        renderer.Render(scene, w, h, target.DrawFramebuffer());
        auto t2 = Clock::now();
        ui.Draw(scene, renderer.WorldLabels(), w, h, ScreenDirector::kFrameTime);
        auto t3 = Clock::now();
        double c1 = ThreadSeconds();
        // Waiting for the picture is the driver's time, not the game's.
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        update += std::chrono::duration<double>(t1 - t0).count();
        own += renderer.Stats().ownMs / 1000.0;
        interface += std::chrono::duration<double>(t3 - t2).count();
        threadCpu += c1 - c0;
    }
    double n = double(state.iterations());
    // Everything the frame cost the processor, the rasteriser's threads included: what decides the
    // frame rate on a software renderer once the machine has fewer free cores than it has threads.
    state.counters["process_cpu_ms"] = (ProcessSeconds() - process0) / n * 1000.0;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    // The game's own work: its frame, the renderer's gathering, culling and batching, the interface.
    state.counters["game_ms"] = (update + own + interface) / n * 1000.0;
    state.counters["update_ms"] = update / n * 1000.0;
    state.counters["render_own_ms"] = own / n * 1000.0;
    state.counters["ui_ms"] = interface / n * 1000.0;
    // Everything the game's thread spent, the software driver's vertex shading inside its calls
    // included (a graphics card takes that off the processor).
    state.counters["thread_cpu_ms"] = threadCpu / n * 1000.0;
    // Frame pacing: the slowest frame of the steady race against the median one.
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["median_frame_ms"] = median;
    state.counters["max_frame_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["max_over_median"] = median > 0 ? sorted.back() / median : 0;
    state.counters["contestants"] = contestants;
    state.counters["meshes"] = runner.Renderer().Stats().meshesDrawn;
    state.counters["draw_calls"] = runner.Renderer().Stats().drawCalls;
    state.counters["triangles"] = double(runner.Renderer().Stats().triangles);
    state.counters["peak_MB"] = PeakResidentMegabytes();
    state.SetLabel(GlRenderer::RendererString());
}
// Five seconds of the race at 60 frames of game time per second.
BENCHMARK(BM_RenderedRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
}  // namespace scramble
