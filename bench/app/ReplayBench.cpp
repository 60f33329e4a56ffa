// Replays: how big a recorded game is, and how steadily the window plays one back at 4x.
//
// BM_RecordedGame plays seeded headless games (the autopilot moves both sticks every frame, the most a
// player writes) and gives the file's bytes per minute of game time. BM_WatchAt4x plays the recording
// of one in a 1280 x 720 window at 4x from the first round's race, drawing every frame and following
// a bot. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/app/replay_bench
// Budgets: under 50 KB per minute; at 4x the median frame within the 30 frames per second the race
// itself is drawn at, and the slowest at most twice the median.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/WindowedRunner.h"
#include "platform/core/Log.h"
#include "platform/render/gl/PngFile.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

AppOptions Options(uint64_t seed, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.seed = seed;
    options.dataDir = dataDir;
    options.countryUrl = "http://127.0.0.1:9/country.txt";
    return options;
}

// Plays a whole seeded headless game and gives its replay file.
std::filesystem::path RecordGame(uint64_t seed, const std::filesystem::path& dataDir, double& gameSeconds) {
    AppOptions options = Options(seed, dataDir);
    options.headless = true;
    GameApp app(options);
    if (!app.Boot().Ok()) return {};
    std::ostringstream quiet;
    HeadlessRunner runner(app, quiet);
    runner.Run();
    gameSeconds = app.GetEngine().GetTime().unscaledTime;
    return app.Recorder() ? app.Recorder()->File() : std::filesystem::path();
}

void BM_RecordedGame(benchmark::State& state) {
    Log::SetEcho(false);
    double bytes = 0, seconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        testing::TempDir data;
        double played = 0;
        auto file = RecordGame(seed++, data.Path(), played);
        if (file.empty()) return state.SkipWithError("no recording");
        bytes += double(std::filesystem::file_size(file));
        seconds += played;
    }
    state.counters["KB_per_minute"] = bytes / 1024.0 / (seconds / 60.0);
    state.counters["game_minutes"] = seconds / 60.0 / double(state.iterations());
}
BENCHMARK(BM_RecordedGame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Plays the recording at Viewer::kSpeeds[speed].
void WatchAt(benchmark::State& state, int speed) {
    Log::SetEcho(false);
    testing::TempDir data;
    double played = 0;
    auto file = RecordGame(3, data.Path() / "recorded", played);
    auto replay = ReplayPlayer::Load(file, GameApp::DefaultAssetsDir());
    if (!replay) return state.SkipWithError(replay.Message().c_str());
    auto options = ReplayPlayer::OptionsFor(replay.Value(), Options(1, {}), data.Path() / "watched");
    if (!options) return state.SkipWithError(options.Message().c_str());
    GameApp app(options.Value());
    if (!app.Boot().Ok()) return state.SkipWithError("the game did not boot");
    ReplayPlayer player(app, std::move(replay.Value()));
    WindowedRunner window(app);
    WindowConfig config;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    if (!window.OpenToWatch(player, config, false, error)) return state.SkipWithError(error.c_str());
    // Into the first race: its announcement, then the count-down and a few seconds of running.
    if (!player.SeekRound(1)) return state.SkipWithError("the recording has no round");
    player.SeekFrame(player.NextFrame() + 60 * 12);
    window.Viewing().speed = speed;
    window.Viewing().follow = 3;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    // The first frames after the window opens compile shaders and fill the shadow map and the
    // meshes' buffers; pacing is about the playback that follows, so they are played unmeasured.
    for (int i = 0; i < 15; ++i) window.WatchStep(player, 1.0f / 30, true);
    glFinish();
    int64_t first = player.NextFrame();
    for (auto _ : state) {
        auto t0 = Clock::now();
        window.WatchStep(player, 1.0f / 30, true);
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (player.AtEnd()) return state.SkipWithError("the recording ended during the measurement");
    }
    // SCRAMBLE_SHOT_DIR: the last frame as a picture, to look at the replay's bar.
    if (const char* dir = std::getenv("SCRAMBLE_SHOT_DIR")) {
        std::string failed;
        PngFile::Write(std::filesystem::path(dir) / ("replay-speed" + std::to_string(speed) + ".png"),
                       window.Capture(1280, 720), failed);
    }
    std::sort(frameMs.begin(), frameMs.end());
    double median = frameMs[frameMs.size() / 2];
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["median_frame_ms"] = median;
    state.counters["p95_frame_ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["max_frame_ms"] = frameMs.back();
    state.counters["max_over_median"] = frameMs.back() / median;
    // Recorded frames per window frame: 4x at a 30-a-second window is 8 of 60-a-second play.
    state.counters["frames_per_step"] = double(player.NextFrame() - first) / double(state.iterations());
}
void BM_WatchAt4x(benchmark::State& state) {
    WatchAt(state, 4);
}
// Beside it, the same race at 1x: what drawing alone costs on this machine.
void BM_WatchAt1x(benchmark::State& state) {
    WatchAt(state, 2);
}
// Ten seconds of the window at 30 frames a second: forty seconds of the race at 4x.
BENCHMARK(BM_WatchAt4x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_WatchAt1x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
}  // namespace scramble
