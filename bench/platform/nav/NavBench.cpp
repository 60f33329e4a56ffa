// Navigation costs against the 16.7 ms of a 60 Hz frame, on the match floor's shape: an 8 x 8 floor
// of 3 m tiles, each its own marker.
//
// - Rebuild after 40 of the 64 tiles drop, waiting (headless) and not waiting (windowed). Budget:
//   2 ms of frame-thread time in the step that rebuilds; the counters give the frame-thread wait
//   (step_ms), the wall time until the mesh is whole again (batch_ms) and the tiles redone.
// - 29 agents walking between random points of the floor, each re-targeted on arrival as a bot is.
//   Budget: 200 us per frame for the navigation step.
// - The first build of the floor, for reference (it happens once, when a stage appears).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace scramble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 8;
constexpr float kTile = 3.0f;

struct Floor {
    std::unique_ptr<Engine> engine;
    NavigationSystem* system = nullptr;
    SceneObject* stage = nullptr;
    NavMeshSurface* surface = nullptr;
    std::vector<SceneObject*> tiles;
    std::vector<SceneObject*> dropping;  // 40 of the tiles, in a fixed shuffled order

    Floor(int workers, bool wait) {
        Log::SetEcho(false);
        engine = std::make_unique<Engine>();
        NavigationConfig config;
        config.workerThreads = workers;
        config.waitForRebuilds = wait;
        system = &engine->AddSystem(std::make_unique<NavigationSystem>(*engine, config));
        stage = &engine->GetScene().CreateObject("Stage");
        stage->SetActive(false);
        surface = &stage->AddComponent<NavMeshSurface>();
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                SceneObject& t = engine->GetScene().CreateObject("Tile", &stage->transform);
                t.transform.SetLocalPosition({(float(x) + 0.5f) * kTile, -0.25f, (float(z) + 0.5f) * kTile});
                t.transform.SetLocalScale({kTile, 0.5f, kTile});
                t.AddComponent<MeshHolder>();
                t.AddComponent<NavSourceMarker>();
                tiles.push_back(&t);
            }
        dropping = tiles;
        std::mt19937 rng(7);
        std::shuffle(dropping.begin(), dropping.end(), rng);
        dropping.resize(40);
    }
    void Show() {
        stage->SetActive(true);
        engine->Frame(kFrame);
    }
    void SetDropped(bool dropped) {
        for (SceneObject* t : dropping) t->SetActive(!dropped);
    }
    void FrameUntilSettled() {
        while (surface->HasPendingChanges()) {
            engine->Frame(kFrame);
            if (surface->HasPendingChanges()) std::this_thread::yield();
        }
    }
};

void BM_FirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Floor floor(int(state.range(0)), true);
        state.ResumeTiming();
        floor.Show();
        benchmark::DoNotOptimize(floor.surface->PolygonCount());
    }
    state.SetLabel("workers " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FirstBuild)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The step that sees 40 tiles gone rebuilds every nav tile they touched and waits for it.
void BM_RebuildAfterDropWaiting(benchmark::State& state) {
    Floor floor(int(state.range(0)), true);
    floor.Show();
    double worstStep = 0, sumStep = 0, tiles = 0;
    int64_t n = 0;
    for (auto _ : state) {
        floor.SetDropped(true);
        floor.system->ResetStats();
        floor.engine->Frame(kFrame);
        state.PauseTiming();
        const NavBuildStats& s = floor.system->Stats();
        worstStep = std::max(worstStep, s.lastStepMs);
        sumStep += s.lastStepMs;
        tiles += double(s.tilesBuilt);
        ++n;
        floor.SetDropped(false);
        floor.engine->Frame(kFrame);
        state.ResumeTiming();
    }
    state.counters["step_ms"] = sumStep / double(n);
    state.counters["worst_step_ms"] = worstStep;
    state.counters["tiles"] = tiles / double(n);
    state.SetLabel("workers " + std::to_string(state.range(0)));
}
BENCHMARK(BM_RebuildAfterDropWaiting)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Without waiting, the frames go on while workers build; the time is until the mesh is whole again.
void BM_RebuildAfterDropNotWaiting(benchmark::State& state) {
    Floor floor(int(state.range(0)), false);
    floor.Show();
    double worstStep = 0, sumBatch = 0, frames = 0;
    int64_t n = 0;
    for (auto _ : state) {
        floor.SetDropped(true);
        floor.system->ResetStats();
        int64_t before = floor.engine->GetTime().frameCount;
        floor.engine->Frame(kFrame);
        floor.FrameUntilSettled();
        state.PauseTiming();
        worstStep = std::max(worstStep, floor.system->Stats().maxStepMs);
        sumBatch += floor.system->Stats().lastBatchMs;
        frames += double(floor.engine->GetTime().frameCount - before);
        ++n;
        floor.SetDropped(false);
        floor.engine->Frame(kFrame);
        floor.FrameUntilSettled();
        state.ResumeTiming();
    }
    state.counters["worst_step_ms"] = worstStep;
    state.counters["batch_ms"] = sumBatch / double(n);
    state.counters["frames"] = frames / double(n);
    state.SetLabel("workers " + std::to_string(state.range(0)));
}
BENCHMARK(BM_RebuildAfterDropNotWaiting)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The navigation step of a frame with 29 agents walking, each sent to a new random point of the floor
// when it arrives (reading RemainingDistance every frame, as a bot does).
void BM_AgentsStep(benchmark::State& state) {
    Floor floor(0, true);
    floor.Show();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(0.5f, kSide * kTile - 0.5f);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& bot = floor.engine->GetScene().CreateObject("Bot");
        bot.transform.SetPosition({coord(rng), 0, coord(rng)});
        auto& agent = bot.AddComponent<NavAgent>();
        agent.SetDestination({coord(rng), 0, coord(rng)});
        agents.push_back(&agent);
    }
    floor.engine->Frame(kFrame);
    for (auto _ : state) {
        for (NavAgent* a : agents)
            if (a->RemainingDistance() <= 0.1f) a->SetDestination({coord(rng), 0, coord(rng)});
        floor.system->AfterUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AgentsStep)->Arg(29)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scramble
