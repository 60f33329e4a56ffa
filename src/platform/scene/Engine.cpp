#include "platform/scene/Engine.h"

#include <atomic>
#include <cassert>

#include "platform/scene/Template.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig cfg) : config(std::move(cfg)), random(config.seed) {
    assert(!gCurrent && "Engine: only one engine may exist at a time; destroy the previous one first");
    gCurrent = this;
    tweens = std::make_unique<Tweens>();
    sequences = std::make_unique<SequenceScheduler>();
    templates = std::make_unique<TemplateLibrary>(config.assetsDir);
    scene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Objects first (their components may reach systems), then the systems in reverse order.
    scene.reset();
    sequences.reset();
    tweens.reset();
    while (!systems.empty()) systems.pop_back();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "Engine::Current: no engine exists; create one before using the scene");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

size_t Engine::NextSystemSlot() {
    // Navigation's build workers may name a system first, so the count is shared safely.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::SuspendGame() {
    ++suspensions;
}

void Engine::ResumeGame() {
    assert(suspensions > 0 && "Engine::ResumeGame: the game is not suspended");
    if (suspensions > 0) --suspensions;
}

void Engine::Frame(float dt) {
    time.isSuspended = suspensions > 0;
    time.unscaledDeltaTime = dt;
    time.deltaTime = time.isSuspended ? 0 : dt * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += dt;

    queue.Drain();
    for (auto& s : systems) s->BeginFrame();
    if (time.isSuspended) {
        // What the queue's handlers destroyed still goes, so that no one meets it after the frame.
        scene->ApplyDestroys(time.time);
        for (auto& s : systems) s->EndFrame();
        ++time.frameCount;
        return;
    }

    scene->RunStarts();
    scene->RunUpdates();
    sequences->Tick(time.time, time.frameCount);
    tweens->Update(time.deltaTime);
    for (auto& s : systems) s->AfterUpdate();

    fixedAccumulator += time.deltaTime;
    int steps = 0;
    // A small tolerance keeps a fixed 1/60 frame at exactly one step despite rounding.
    while (fixedAccumulator >= double(time.fixedDeltaTime) - 1e-7 && steps < config.maxFixedStepsPerFrame) {
        fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        for (auto& s : systems) s->FixedStep(time.fixedDeltaTime);
    }
    if (steps == config.maxFixedStepsPerFrame && fixedAccumulator > time.fixedDeltaTime) fixedAccumulator = 0;

    scene->RunLateUpdates();
    scene->ApplyDestroys(time.time);
    for (auto& s : systems) s->EndFrame();
    ++time.frameCount;
}

void Engine::Simulate(float seconds, float dt) {
    // Game time, but never longer than the same span of real time divided by a time scale that
    // stands still: with the game paused (time scale 0) game time does not move, and a wait for it
    // alone would never end.
    double end = time.time + seconds - 1e-6;
    double realEnd = time.unscaledTime + seconds - 1e-6;
    auto standsStill = [&] { return time.timeScale == 0 || suspensions > 0; };
    while (time.time < end && (!standsStill() || time.unscaledTime < realEnd)) Frame(dt);
}

}  // namespace scramble
