// Replays: how big a recorded game is, and how steadily the window plays one back at 4x.
//
// BM_RecordedGame plays seeded headless games (the autopilot moves both sticks every frame, the most a
// player writes) and gives the file's bytes per minute of game time. BM_WatchAt4x plays the recording
// of one in a 1280 x 720 window at 4x from the first round's race, drawing every frame and following
// a bot. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/app/replay_bench
// BM_CourseChangeAt4x (and ...At1x) plays the same recording from shortly before the second round's
// announcement into its race: the slowest frame there and the recorded frame it ended on. Budgets: under 50
// KB per minute; at 4x the median frame within the 30 frames per second the race itself is drawn at, and the
// slowest at most twice the median in the race and at most 2.5 times it across the course change.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// Where a measurement of playback starts: a second into the first race, or shortly before the
// second round's announcement (the last of the first round's screens, the next course's announcement
// and count-down, and its race).
enum class From { FirstRace, BeforeSecondRound };

// Plays the recording at Viewer::kSpeeds[speed] from `from`.
void WatchAt(benchmark::State& state, int speed, From from) {
    Log::SetEcho(false);
    testing::TempDir data;
    double played = 0;
    auto file = RecordGame(3, data.Path() / "recorded", played);
    auto replay = ReplayPlayer::Load(file, GameApp::DefaultAssetsDir());
    if (!replay) return state.SkipWithError(replay.Message().c_str());
    auto options = ReplayPlayer::OptionsFor(replay.Value(), Options(1, {}), data.Path() / "watched");
    if (!options) return state.SkipWithError(options.Message().c_str());
    std::vector<int64_t> roundStarts =
        replay.Value().end ? replay.Value().end->roundStarts : std::vector<int64_t>{};
    if (roundStarts.size() < 2) return state.SkipWithError("the recording has no second round");
    GameApp app(options.Value());
    if (!app.Boot().Ok()) return state.SkipWithError("the game did not boot");
    ReplayPlayer player(app, std::move(replay.Value()));
    WindowedRunner window(app);
    WindowConfig config;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    if (!window.OpenToWatch(player, config, false, error)) return state.SkipWithError(error.c_str());
    // A window frame at 30 a second plays 2 recorded frames at 1x, 8 at 4x: the measurement begins
    // 100 window frames before the announcement.
    auto perStep = int64_t(2 * WindowedRunner::Viewer::kSpeeds[speed]);
    int64_t start =
        from == From::FirstRace ? roundStarts[0] + 60 * 12 : roundStarts[1] - perStep * (15 + 100);
    player.SeekFrame(start);
    window.Viewing().speed = speed;
    window.Viewing().follow = 3;
    using Clock = std::chrono::steady_clock;
    struct Measured {
        double ms;
        /// The last recorded frame the window frame played.
        int64_t frame;
    };
    std::vector<Measured> frames;
    // The first frames after the window opens compile shaders and fill the shadow map and the
    // meshes' buffers; pacing is about the playback that follows, so they are played unmeasured.
    for (int i = 0; i < 15; ++i) window.WatchStep(player, 1.0f / 30, true);
    glFinish();
    int64_t first = player.NextFrame();
    for (auto _ : state) {
        auto t0 = Clock::now();
        window.WatchStep(player, 1.0f / 30, true);
        glFinish();
        frames.push_back(
            {std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), player.NextFrame() - 1});
        if (player.AtEnd()) return state.SkipWithError("the recording ended during the measurement");
    }
    // SCRAMBLE_SHOT_DIR: the last frame as a picture, to look at the replay's bar.
    if (const char* dir = std::getenv("SCRAMBLE_SHOT_DIR")) {
        std::string failed;
        PngFile::Write(std::filesystem::path(dir) / ("replay-speed" + std::to_string(speed) + ".png"),
                       window.Capture(1280, 720), failed);
    }
    auto slowest = std::max_element(frames.begin(), frames.end(),
                                    [](const Measured& a, const Measured& b) { return a.ms < b.ms; });
    std::vector<double> frameMs;
    for (const Measured& m : frames) frameMs.push_back(m.ms);
    std::sort(frameMs.begin(), frameMs.end());
    double median = frameMs[frameMs.size() / 2];
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["median_frame_ms"] = median;
    state.counters["p95_frame_ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["max_frame_ms"] = slowest->ms;
    state.counters["max_over_median"] = slowest->ms / median;
    // Which recorded frame the slowest window frame ended on, to find what it drew.
    state.counters["slowest_at_frame"] = double(slowest->frame);
    state.counters["round2_at_frame"] = double(roundStarts[1]);
    // Recorded frames per window frame: 4x at a 30-a-second window is 8 of 60-a-second play.
    state.counters["frames_per_step"] = double(player.NextFrame() - first) / double(state.iterations());
    // SCRAMBLE_FRAME_LOG: every measured window frame's time and recorded frame, one a line.
    if (const char* log = std::getenv("SCRAMBLE_FRAME_LOG"))
        if (FILE* out = std::fopen(log, "a")) {
            for (const Measured& m : frames)
                std::fprintf(out, "%d %lld %.2f\n", speed, (long long)m.frame, m.ms);
            std::fclose(out);
        }
}
void BM_WatchAt4x(benchmark::State& state) {
    WatchAt(state, 4, From::FirstRace);
}
// Beside it, the same race at 1x: what drawing alone costs on this machine.
void BM_WatchAt1x(benchmark::State& state) {
    WatchAt(state, 2, From::FirstRace);
}
// Across a course change at 4x: the second course is announced with its photograph, its
// count-down draws it for the first time, and the race on it follows. A steady playback keeps
// every frame here within 2.5 times the median, as a steady race does.
void BM_CourseChangeAt4x(benchmark::State& state) {
    WatchAt(state, 4, From::BeforeSecondRound);
}
// The same course change at 1x, as a player sees it live.
void BM_CourseChangeAt1x(benchmark::State& state) {
    WatchAt(state, 2, From::BeforeSecondRound);
}
// Ten seconds of the window at 30 frames a second: forty seconds of the race at 4x.
BENCHMARK(BM_WatchAt4x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_WatchAt1x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_CourseChangeAt4x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_CourseChangeAt1x)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
}  // namespace scramble
