// A headless boot to the main menu: components registered, every template checked, the game scene
// copied (the managers made in order) and the first frame run, which opens the main menu.
// Budget: 300 ms.
#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "platform/core/Log.h"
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

}  // namespace
}  // namespace scramble
