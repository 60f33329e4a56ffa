// A whole headless game of three rounds, played by the autopilot through the menus and the line-ups
// as `scramble --headless --testing` plays it: how many times faster than real time it simulates
// (budget: at least 130x on one core) and the process's peak memory (budget: at most 40 MB).
//
// Which seeds give a game that lasts all three rounds depends on the courses and the bots, so the
// benchmark plays seeds in turn and times only the games that reach the final.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <sstream>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

void BM_HeadlessThreeRoundGame(benchmark::State& state) {
    Log::SetEcho(false);
    uint64_t seed = 0;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        bool timed = false;
        for (int tries = 0; tries < 40 && !timed; ++tries) {
            testing::TempDir data;
            AppOptions options;
            options.headless = true;
            options.testing = true;
            options.seed = ++seed;
            options.dataDir = data.Path();
            GameApp app(options);
            if (!app.Boot().Ok()) {
                state.SkipWithError("the game did not boot");
                return;
            }
            std::ostringstream out;
            HeadlessRunner runner(app, out);
            auto start = std::chrono::steady_clock::now();
            int status = runner.Run();
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (status == 0 && runner.Watcher().Rounds().size() == 3) {
                simulated += app.GetEngine().GetTime().time;
                wall += seconds;
                timed = true;
            }
        }
        if (!timed) {
            state.SkipWithError("no seed gave a game of three rounds");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_seconds"] = simulated / double(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessThreeRoundGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace scramble
