// A headless boot to the main menu: components registered, every template checked, the game scene
// copied (the managers made in order) and the first frame run, which opens the main menu.
// Budget: 300 ms.
//
// BM_HeadlessBootToMainMenu boots again and again in one process, so from the second boot on the
// template files are already parsed; BM_HeadlessProcessStart starts the program itself, as a sweep
// does for every run: the dynamic loader, the first parse of every template, a stage trial set up
// and two frames played, the replay written and the process torn down.
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

void BM_HeadlessBootToMainMenu(benchmark::State& state) {
    Log::SetEcho(false);
    testing::TempDir data;
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        options.dataDir = data.Path();
        GameApp app(options);
        if (!app.Boot().Ok() || !app.StartGame().Ok()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        app.GetEngine().Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_HeadlessBootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessProcessStart(benchmark::State& state) {
    testing::TempDir data;
    std::string command = std::string("'") + SCRAMBLE_PROGRAM +
                          "' --headless --seconds 0.02 --stage 'Gate Crash' --round 2 --data-dir '" +
                          data.Path().string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (testing::RunCommand(command).status != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
// The time is the parent's wall clock: the child's processor time is not counted in the CPU column.
BENCHMARK(BM_HeadlessProcessStart)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace scramble
