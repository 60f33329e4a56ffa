// The bots' share of one frame, against the 16.7 ms of a 60 Hz frame (budget: 200 us on one core).
//
// 29 bots of the shipped template navigate a match floor (8 x 8 tiles of 3 m, each a collider and a
// navigation marker), each sent to a random tile when it arrives, as the floor's arrival rule does
// between its cycles. Their share is everything a frame does because of them before physics: their
// per-frame behaviour (EnemyObject, which runs the controller with zero input: ground probe, gravity,
// one mover sweep), the animation controllers of their bodies, and the navigation step (29 Detour
// agents, their remaining distances, and the horizontal step each hands to its mover). The physics
// step itself is shared with everything else on the course and is not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/mover/CharacterMover.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "player/FigureAnimation.h"
#include "shell/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 8;
constexpr float kTile = 3.0f;

/// Marks a moment of the frame: at the end of the systems' frame intake, or after the systems before
/// it have run their after-update step.
class FrameMark : public EngineSystem {
public:
    explicit FrameMark(Clock::time_point& at, bool atBegin) : at(at), atBegin(atBegin) {}
    void BeginFrame() override {
        if (atBegin) at = Clock::now();
    }
    void AfterUpdate() override {
        if (!atBegin) at = Clock::now();
    }

private:
    Clock::time_point& at;
    bool atBegin;
};

struct Course {
    testing::TempDir assets;
    std::unique_ptr<Engine> engine;
    Clock::time_point begin, updated, navigated;

    explicit Course(int bots) {
        Log::SetEcho(false);
        testing::WriteFile(assets.Path(), "Managers/StageManager.json",
                           R"({"components": [{"type": "StageManager"}]})");
        testing::WriteFile(assets.Path(), "Managers/EnemyManager.json",
                           R"({"components": [{"type": "EnemyManager"}]})");
        testing::WriteFile(assets.Path(), "Managers/ObjectManager.json",
                           R"({"components": [{"type": "ObjectManager"}]})");
        std::filesystem::create_directories(assets.Path() / "Characters");
        std::filesystem::copy_file(std::filesystem::path(SCRAMBLE_SOURCE_ASSETS) / "Characters/Bot.json",
                                   assets.Path() / "Characters/Bot.json");
        EngineConfig config;
        config.seed = 3;
        config.assetsDir = assets.Path();
        engine = std::make_unique<Engine>(config);
        RegisterAllComponents();
        InstallFigureAnimation(*engine);
        engine->AddSystem(std::make_unique<FrameMark>(updated, false));
        NavigationConfig nav;
        nav.workerThreads = 0;
        engine->AddSystem(std::make_unique<NavigationSystem>(*engine, nav));
        engine->AddSystem(std::make_unique<FrameMark>(navigated, false));
        engine->AddSystem(std::make_unique<FrameMark>(begin, true));
        engine->AddSystem(std::make_unique<PhysicsWorld>());

        Scene& scene = engine->GetScene();
        scene.CreateObject("CamyTest");
        SceneObject& root = scene.CreateObject("Match Image");
        auto& stage = root.AddComponent<StageObject>();
        stage.stageName = "Match Image";
        root.AddComponent<NavMeshSurface>();
        auto& floor = root.AddComponent<MatchLevelObject>();
        floor.SetEnabled(false);  // no cycle: the bots keep choosing tiles as between cycles
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                SceneObject& t = scene.CreateObject("Tile", &root.transform);
                t.transform.SetPosition({(float(x) + 0.5f) * kTile, -0.25f, (float(z) + 0.5f) * kTile});
                t.transform.SetLocalScale({kTile - 0.1f, 0.5f, kTile - 0.1f});
                t.AddComponent<MeshHolder>();
                t.AddComponent<BoxCollider>();
                t.AddComponent<NavSourceMarker>();
                floor.matchGroundObjects.emplace_back(&t.AddComponent<MatchGroundObject>());
            }
        StageManager* stages = StageManager::Instance();
        stages->currentStageObject = &stage;
        stages->hasStarted = true;
        engine->Frame(kFrame);  // the first build

        Random& random = engine->GetRandom();
        for (int i = 0; i < bots; ++i) {
            SceneObject& o = engine->Templates().Instantiate(TemplateRef{"Characters/Bot"});
            auto* bot = o.GetComponent<EnemyObject>();
            SceneObject& body = scene.CreateObject("Body", &o.transform);
            body.AddComponent<Animator>();
            bot->currentBody = &body;
            o.transform.SetPosition(
                {random.Range(1.0f, kSide * kTile - 1), 0, random.Range(1.0f, kSide * kTile - 1)});
            bot->canCancelNavMesh = false;
            bot->HeadFor({random.Range(1.0f, kSide * kTile - 1), 0, random.Range(1.0f, kSide * kTile - 1)});
            EnemyManager::Instance()->enemyList.emplace_back(bot);
        }
        engine->Simulate(2.0f, kFrame);  // everyone up to speed
    }
};

// Arg 1 is 1 to stop every mover (canMove false: Move returns at once), which leaves the bots' own
// logic, the ground probes and the agents: the difference to 0 is the collide-and-slide, a cost of
// the character controller that the player's avatar pays as well.
void BM_NavigatingBotsShareOfAFrame(benchmark::State& state) {
    Course course(int(state.range(0)));
    if (state.range(1) == 1)
        for (const auto& bot : EnemyManager::Instance()->enemyList)
            if (auto* mover = bot->Object().GetComponent<CharacterMover>()) mover->canMove = false;
    double behaviour = 0, navigation = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        course.engine->Frame(kFrame);
        const double b = std::chrono::duration<double>(course.updated - course.begin).count();
        const double n = std::chrono::duration<double>(course.navigated - course.updated).count();
        state.SetIterationTime(b + n);
        behaviour += b;
        navigation += n;
        ++frames;
    }
    state.counters["behaviour_us"] = behaviour / double(frames) * 1e6;
    state.counters["navigation_us"] = navigation / double(frames) * 1e6;
    int navigating = 0;
    for (const auto& bot : EnemyManager::Instance()->enemyList)
        if (bot && bot->navMeshAgent->IsEnabled()) ++navigating;
    state.counters["navigating"] = navigating;
    state.SetLabel(state.range(1) == 1 ? "movers stopped" : "walking");
}
BENCHMARK(BM_NavigatingBotsShareOfAFrame)
    ->Args({29, 0})
    ->Args({29, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scramble
