// One whole frame of a bomb arena ("Bomb's Galore" at its busiest): a 40 x 40 floor with its
// navigation surface, a bomb summoner dropping on the bots, 20 live bombs, 10 hammers, and 29 bots
// running circles under their real controllers and movers. The frame holds the summoner, the bombs'
// arming volumes and fuses, the detonations with their effects and blast queries, the hammers'
// contacts, the physics step with its events and the navigation step.
//
// The bots run over the bombs, so bombs arm and go off all the time; a keeper puts a fresh bomb in
// the place of each one that went off (and takes one back when a summoner drop makes 21), so that
// every frame starts with exactly 20 live bombs, armed or not. Its work (a template copy per
// detonation, as the summoner's own drops cost) is part of the measured frame.
// Budget: 400 us per frame on one core, against the 16.7 ms of a 60 Hz frame.
//
//   BM_BombArenaFrame   the whole frame, after 10 seconds of play have filled the arena
//   counters: live_min / live_max   live bombs at the start of a frame's physics, over the run
//             blasts_per_s          bombs that went off per second of game time
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "obstacles/BombObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/FigureAnimation.h"
#include "player/SimpleCharacterController.h"
#include "shell/GameComponents.h"

namespace scramble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Runs a bot's controller round a circle of its own, so that the field keeps moving over the bombs.
class Runner : public Component {
public:
    SimpleCharacterController* controller = nullptr;
    float phase = 0;
    void Update() override {
        float t = float(GetEngine().GetTime().time) * 0.8f + phase;
        Vec3 p = GetTransform().Position();
        if (p.y < -5) GetTransform().SetPosition({std::sin(phase) * 10, 0.05f, std::cos(phase) * 10});
        controller->UpdateMovement(Vec3(std::cos(t), 0, -std::sin(t)), GetEngine().GetTime().deltaTime);
    }
};

/// Keeps exactly kLive bombs live in the arena: the summoner's drops count, a bomb that went off is
/// replaced in its place, and a summoner drop beyond kLive retires a bomb that nobody has armed.
class BombKeeper : public Component {
public:
    static constexpr int kLive = 20;
    Transform* stage = nullptr;
    Transform* summoner = nullptr;
    std::vector<Vec3> places;
    std::vector<Ref<BombObject>> bombs;
    int liveMin = kLive, liveMax = kLive;
    long blasts = 0;

    void Update() override {
        int live = 0;
        for (Transform* t : summoner->Children())
            if (t->Object().ActiveSelf() && t->Object().GetComponent<BombObject>()) ++live;
        for (auto& b : bombs)
            if (b && b->Object().ActiveSelf()) ++live;
        Scene& scene = Object().GetScene();
        for (size_t i = 0; i < places.size(); ++i) {
            BombObject* b = bombs[i].Get();
            if (b && !b->Object().ActiveSelf()) {
                // Gone off: the game leaves it hidden in the stage; here it makes room for the next.
                ++blasts;
                scene.Destroy(b->Object());
                bombs[i] = nullptr;
                b = nullptr;
            }
            if (!b && live < kLive) {
                bombs[i] = Place(i);
                ++live;
            } else if (b && live > kLive && !b->hasExploded) {
                scene.Destroy(b->Object());
                bombs[i] = nullptr;
                --live;
            }
        }
        liveMin = std::min(liveMin, live);
        liveMax = std::max(liveMax, live);
    }

    /// Bombs the summoner dropped that have gone off (they stay in the stage, hidden).
    long SpentDrops() const {
        long spent = 0;
        for (Transform* t : summoner->Children())
            if (!t->Object().ActiveSelf() && t->Object().GetComponent<BombObject>()) ++spent;
        return spent;
    }

    BombObject* Place(size_t i) {
        SceneObject& bomb = *GetEngine().Templates().Instantiate("Obstacles/Bomb", stage).Value();
        bomb.transform.SetPosition(places[i]);
        return bomb.GetComponent<BombObject>();
    }
};

/// The shipped content, linked, with a stage manager that holds no catalogue: the arena is placed
/// by hand, and the catalogue's stages need not load.
std::filesystem::path ArenaAssets() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("scramble-obstacles-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Managers");
    for (const auto& entry : fs::directory_iterator(SCRAMBLE_SOURCE_ASSETS))
        if (entry.path().filename() != "Managers")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(SCRAMBLE_SOURCE_ASSETS) / "Managers"))
        if (entry.path().filename() != "StageManager.json")
            fs::create_symlink(entry.path(), root / "Managers" / entry.path().filename());
    std::ofstream(root / "Managers" / "StageManager.json")
        << R"({"name": "StageManager", "components": [{"type": "StageManager"}]})";
    return root;
}

struct Arena {
    std::unique_ptr<Engine> engine;
    std::filesystem::path assets = ArenaAssets();
    BombKeeper* keeper = nullptr;

    ~Arena() {
        engine.reset();
        std::filesystem::remove_all(assets);
    }

    Arena() {
        Log::SetEcho(false);
        RegisterAllComponents();
        EngineConfig config;
        config.seed = 7;
        config.assetsDir = assets;
        engine = std::make_unique<Engine>(config);
        InstallFigureAnimation(*engine);
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        NavigationConfig nav;
        nav.workerThreads = 0;
        engine->AddSystem(std::make_unique<NavigationSystem>(*engine, nav));
        Scene& scene = engine->GetScene();
        scene.CreateObject("CamyTest");

        SceneObject& stage = scene.CreateObject("Arena");
        auto& floor =
            *engine->Templates().Instantiate("Obstacles/DisappearPlatform", &stage.transform).Value();
        // A plain floor: the platform's look and collider without its trapdoor.
        floor.transform.SetLocalScale({40, 0.5f, 40});
        floor.transform.SetPosition({0, -0.25f, 0});
        for (auto& c : floor.Components())
            if (c->Kind() && c->Kind()->name == "DisappearPlatformObject") c->SetEnabled(false);

        SceneObject& summoner =
            *engine->Templates().Instantiate("Obstacles/BombSummoner", &stage.transform).Value();
        summoner.transform.SetPosition({0, 15, 0});
        // Made after the summoner, so that it counts the summoner's drop of the same frame.
        keeper = &scene.CreateObject("Bomb Keeper").AddComponent<BombKeeper>();
        keeper->stage = &stage.transform;
        keeper->summoner = &summoner.transform;
        for (int i = 0; i < BombKeeper::kLive; ++i) {
            keeper->places.push_back({float(i % 5) * 7 - 14, 0.5f, float(i / 5) * 7 - 10});
            keeper->bombs.emplace_back(keeper->Place(size_t(i)));
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject& hammer =
                *engine->Templates().Instantiate("Obstacles/Hammer", &stage.transform).Value();
            hammer.transform.SetPosition({float(i % 5) * 7 - 14, 0.6f, i < 5 ? 16.0f : -16.0f});
        }

        StageManager::Instance()->hasStarted = true;
        EnemyManager& enemies = *EnemyManager::Instance();
        for (int i = 0; i < 29; ++i) {
            float phase = float(i) * 6.2832f / 29;
            SceneObject& o = *engine->Templates().Instantiate("Characters/Bot").Value();
            o.transform.SetPosition({std::sin(phase) * 10, 0.05f, std::cos(phase) * 10});
            auto* bot = o.GetComponent<EnemyObject>();
            // Their steering is the bots' own benchmark; here they only need to keep moving.
            bot->SetEnabled(false);
            auto& runner = o.AddComponent<Runner>();
            runner.controller = bot->simpleCharacterController;
            runner.phase = phase;
            enemies.enemyList.emplace_back(bot);
        }
        engine->Simulate(10.0f, kFrame);
    }
};

void BM_BombArenaFrame(benchmark::State& state) {
    Arena arena;
    BombKeeper& keeper = *arena.keeper;
    keeper.liveMin = keeper.liveMax = BombKeeper::kLive;
    long blastsBefore = keeper.blasts + keeper.SpentDrops();
    double start = arena.engine->GetTime().time;
    for (auto _ : state) arena.engine->Frame(kFrame);
    double seconds = arena.engine->GetTime().time - start;
    state.counters["objects"] = double(arena.engine->GetScene().ObjectCount());
    state.counters["live_min"] = keeper.liveMin;
    state.counters["live_max"] = keeper.liveMax;
    state.counters["blasts_per_s"] =
        seconds > 0 ? double(keeper.blasts + keeper.SpentDrops() - blastsBefore) / seconds : 0;
}
BENCHMARK(BM_BombArenaFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace scramble
