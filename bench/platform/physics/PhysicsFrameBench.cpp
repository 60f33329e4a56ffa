// One whole frame of a busy course: contestants running, weaving and jumping down a 20 x 200 corridor
// of 300 boxes (floor, two walls and 297 obstacles at least 1.4 units apart), with 10 moving
// platforms, 5 hinged see-saws and 40 trigger volumes. The frame holds everything a contestant
// costs: its controller (ground probe, jump, gravity, platform carry, turn), its mover's
// collide-and-slide, the physics step, and the trigger and contact events.
// Budget: 280 us per 60 Hz frame on one core (60 times real time); aim: about 170 us (100 times).
//
//   BM_Frame/N            the whole frame with N contestants (10, 30, 60)
//   BM_FrameParts/30      the same frame, with the time of the controllers and of the physics step
//                         reported apart (counters, microseconds per frame)
//   BM_StepOnly/N         the physics step alone with N contestants standing still, their movers
//                         still on: each step a loose contestant at rest probes for its floor and
//                         settles onto it, two sweeps apiece
//   BM_BulletStep/N       the same with the movers off: Bullet's own cost of the scene (the
//                         contestants' sensors, pairs and events), the floor under everything else
//   .../iterations:2400   BM_Frame and BM_StepOnly over a fixed 2400 frames, about a lap of the course:
//                         the same frames in every run, for instruction counts (callgrind), which
//                         the timed runs cannot give since their length follows the clock
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/mover/CharacterMover.h"
#include "platform/mover/GroundDetector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "player/MovingPlatform.h"
#include "player/SimpleCharacterController.h"

namespace scramble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLength = 200, kWidth = 20;
// Frames for a runner at 5 units a second to get about from the start line to the end of the corridor.
constexpr int kLap = 2400;

using Clock = std::chrono::steady_clock;

/// Drives a controller as a bot does: forward down the corridor, weaving, jumping now and then, and
/// put back at the start line on reaching the end, so the field keeps running for ever.
class Runner : public Component {
public:
    SimpleCharacterController* controller = nullptr;
    bool isRunning = true;
    float phase = 0;
    static inline double controllerSeconds = 0;
    static inline bool timeControllers = false;

    void Update() override {
        Transform& t = GetTransform();
        if (t.Position().z > kLength - 6 || t.Position().y < -5) {
            t.SetPosition({t.Position().x, 0.5f, 4});
            controller->verticalSpeed = 0;
        }
        Vec3 direction;
        if (isRunning) {
            float time = float(GetEngine().GetTime().time);
            direction = Vec3(std::sin(time * 1.3f + phase) * 0.6f, 0, 1).Normalized();
            if (GetEngine().GetRandom().Range(0, 100) < 2) controller->isJump = true;
        }
        if (!timeControllers) {
            controller->UpdateMovement(direction, GetEngine().GetTime().deltaTime);
            return;
        }
        auto start = Clock::now();
        controller->UpdateMovement(direction, GetEngine().GetTime().deltaTime);
        controllerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

/// Counts its trigger events, so that dispatching them is part of the cost.
class Gate : public Component {
public:
    int entered = 0, left = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerExit(Collider&) override { ++left; }
};

struct Course {
    Engine engine;
    PhysicsWorld* world;
    std::vector<Runner*> runners;
    std::vector<Gate*> gates;
    int boxes = 0;

    explicit Course(int contestants) {
        Log::SetEcho(false);
        world = &engine.AddSystem(std::make_unique<PhysicsWorld>());
        Scene& s = engine.GetScene();
        s.CreateObject("CamyTest");  // bots steer relative to it; it looks down the corridor (+z)
        auto box = [&](const char* name, Vec3 centre, Vec3 size) -> SceneObject& {
            SceneObject& o = s.CreateObject(name);
            o.transform.SetPosition(centre);
            o.AddComponent<BoxCollider>().size = size;
            ++boxes;
            return o;
        };
        box("Floor", {0, -0.5f, kLength / 2}, {kWidth, 1, kLength});
        box("WallLeft", {-kWidth / 2 - 0.5f, 1, kLength / 2}, {1, 3, kLength});
        box("WallRight", {kWidth / 2 + 0.5f, 1, kLength / 2}, {1, 3, kLength});
        // 297 obstacles of assorted heights: rows 3 apart along the corridor, five or six to a row,
        // columns 3 apart and shifted by half a column every other row, so that the field has to
        // weave. Cubes of 0.8 leave at least 1.4 units to the next obstacle or wall.
        Random& random = engine.GetRandom();
        for (int row = 0; boxes < 300; ++row) {
            float z = 22 + float(row) * 3.0f;  // the start area is clear
            float shift = row % 2 ? 1.5f : 0.0f;
            for (int col = -3; col <= 3 && boxes < 300; ++col) {
                float x = float(col) * 3.0f + shift;
                if (std::fabs(x) > kWidth / 2 - 2.2f) continue;
                float h = random.Range(0.6f, 1.6f);
                box("Obstacle", {x, h / 2, z}, {0.8f, h, 0.8f});
            }
        }
        // Platforms shuttle across the corridor between two obstacle rows; they do not turn, which
        // would sweep their corners through the rows (a turn costs a rider nothing more).
        for (int i = 0; i < 10; ++i) {
            float z = 23.5f + float(i) * 18;
            SceneObject& deck = s.CreateObject("Platform");
            deck.transform.SetPosition({-6, 0.05f, z});
            deck.AddComponent<BoxCollider>().size = {3, 0.3f, 1.2f};
            deck.AddComponent<Rigidbody>().isKinematic = true;
            s.CreateObject("Start", &deck.transform);
            s.CreateObject("End", &deck.transform).transform.SetLocalPosition({12, 0, 0});
            deck.AddComponent<MovingPlatform>().angularSpeed = 0;
        }
        // See-saws: boards on a hinge across the corridor, tipping under whoever runs over them.
        for (int i = 0; i < 5; ++i) {
            SceneObject& board = s.CreateObject("SeeSaw");
            board.transform.SetPosition({4.5f, 0.35f, 32.5f + float(i) * 36});
            board.AddComponent<BoxCollider>().size = {1.2f, 0.2f, 2};
            auto& rb = board.AddComponent<Rigidbody>();
            rb.mass = 20;
            board.AddComponent<HingeJoint>().axis = {1, 0, 0};
        }
        // Trigger volumes every five units: checkpoints, goal and death lines of a real course.
        for (int i = 0; i < 40; ++i) {
            SceneObject& o = s.CreateObject("Gate");
            o.transform.SetPosition({0, 1, 2.5f + float(i) * 5});
            auto& c = o.AddComponent<BoxCollider>();
            c.size = {kWidth, 2, 0.5f};
            c.isTrigger = true;
            gates.push_back(&o.AddComponent<Gate>());
        }
        for (int i = 0; i < contestants; ++i) {
            SceneObject& o = s.CreateObject("Bot");
            o.tag = "Enemy";
            // In rows of ten across the start, a few units apart.
            o.transform.SetPosition({float(i % 10) * 1.8f - 8.1f, 0, 4 + float(i / 10) * 2.5f});
            o.AddComponent<CapsuleCollider>().center = {0, 1, 0};
            auto& rb = o.AddComponent<Rigidbody>();
            rb.freezeRotation = true;
            o.AddComponent<CharacterMover>();
            o.AddComponent<GroundDetector>();
            s.CreateObject("Body", &o.transform).AddComponent<Animator>();
            auto& c = o.AddComponent<SimpleCharacterController>();
            c.isPlayer = false;
            auto& r = o.AddComponent<Runner>();
            r.controller = &c;
            r.phase = float(i) * 0.7f;
            runners.push_back(&r);
        }
        // Settle: everyone on the floor, the first pairs found.
        for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    }

    int Events() const {
        int n = 0;
        for (const Gate* g : gates) n += g->entered + g->left;
        return n;
    }
};

void Report(benchmark::State& state, const Course& course, int events0) {
    state.counters["boxes"] = double(course.boxes);
    state.counters["contestants"] = double(course.runners.size());
    state.counters["pairs"] = double(course.world->PairCount());
    state.counters["trigger_events"] = double(course.Events() - events0);
    // Simulated seconds per wall second: a 60 Hz frame over the time it took.
    state.counters["x_real_time"] =
        benchmark::Counter(double(kFrame) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame(benchmark::State& state) {
    Course course(int(state.range(0)));
    int events0 = course.Events();
    for (auto _ : state) course.engine.Frame(kFrame);
    Report(state, course, events0);
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Frame)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(kLap);

void BM_FrameParts(benchmark::State& state) {
    Course course(int(state.range(0)));
    // The physics step is taken by hand after the frame, so that it can be timed apart; it costs
    // the same there as inside the frame.
    course.world->autoSimulation = false;
    int events0 = course.Events();
    Runner::controllerSeconds = 0;
    Runner::timeControllers = true;
    double physicsSeconds = 0;
    for (auto _ : state) {
        course.engine.Frame(kFrame);
        auto start = Clock::now();
        course.world->Simulate(kFrame);
        physicsSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Runner::timeControllers = false;
    double frames = double(state.iterations());
    state.counters["controllers_us"] = Runner::controllerSeconds / frames * 1e6;
    state.counters["physics_us"] = physicsSeconds / frames * 1e6;
    Report(state, course, events0);
}
BENCHMARK(BM_FrameParts)->Arg(30)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StepOnly(benchmark::State& state) {
    Course course(int(state.range(0)));
    for (Runner* r : course.runners) r->isRunning = false;
    for (int i = 0; i < 30; ++i) course.engine.Frame(kFrame);
    for (Runner* r : course.runners) r->SetEnabled(false);
    course.world->autoSimulation = false;
    int events0 = course.Events();
    for (auto _ : state) course.world->Simulate(kFrame);
    Report(state, course, events0);
}
BENCHMARK(BM_StepOnly)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StepOnly)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(kLap);

void BM_BulletStep(benchmark::State& state) {
    Course course(int(state.range(0)));
    for (Runner* r : course.runners) r->isRunning = false;
    for (int i = 0; i < 30; ++i) course.engine.Frame(kFrame);
    for (Runner* r : course.runners) {
        r->SetEnabled(false);
        r->Object().GetComponent<CharacterMover>()->SetEnabled(false);
    }
    course.world->autoSimulation = false;
    int events0 = course.Events();
    for (auto _ : state) course.world->Simulate(kFrame);
    Report(state, course, events0);
}
BENCHMARK(BM_BulletStep)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace scramble
