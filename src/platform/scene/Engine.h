#pragma once
// The engine of one run: the scene, the clocks, the random generator, tweens, timed sequences,
// templates and the platform systems (physics, navigation, input, rendering, audio...).
//
// One frame, in this order: systems' input step (the frame-thread queue is drained first) ->
// Start of newly active components -> Update -> timed sequences due -> tweens and delayed calls due
// -> fixed physics steps (systems' FixedStep, events dispatched after each) -> LateUpdate ->
// deferred destroys -> systems' render step.
//
// A suspended frame (SuspendGame, as a phone suspends an app behind a full-screen ad) keeps only
// the queue, the systems' input and render steps and the deferred destroys: no component, sequence,
// tween or physics step runs, game time stands still, and the game goes on where it was once the
// last suspension is lifted. Real time runs on, so what the device draws over the game can count it.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace scramble {

class Tweens;
class SequenceScheduler;
class TemplateLibrary;

/// A platform module that takes part in the frame. Every step is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Input and other per-frame intake, before any component runs.
    virtual void BeginFrame() {}
    /// After Update, sequences and tweens, before physics (navigation agents steer here).
    virtual void AfterUpdate() {}
    /// One fixed step of `dt` seconds.
    virtual void FixedStep(float dt) {}
    /// After LateUpdate and destroys (drawing).
    virtual void EndFrame() {}
};

struct EngineConfig {
    uint64_t seed = 1;
    std::filesystem::path assetsDir;
    /// Physics steps taken at most in one frame; a longer frame drops the rest of its time.
    int maxFixedStepsPerFrame = 5;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run. Exactly one exists at a time. [Limit: an engine must exist]
    static Engine& Current();
    static Engine* CurrentOrNull();

    Scene& GetScene() { return *scene; }
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }
    Tweens& GetTweens() { return *tweens; }
    SequenceScheduler& Sequences() { return *sequences; }
    TemplateLibrary& Templates() { return *templates; }
    MainThreadQueue& Queue() { return queue; }
    const EngineConfig& Config() const { return config; }

    /// Adds a system; systems take part in the frame in the order they were added.
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        size_t slot = SystemSlot<S>();
        if (systemsBySlot.size() <= slot) systemsBySlot.resize(slot + 1, nullptr);
        systemsBySlot[slot] = system.get();
        systems.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        size_t slot = SystemSlot<S>();
        return slot < systemsBySlot.size() ? static_cast<S*>(systemsBySlot[slot]) : nullptr;
    }

    /// Runs one frame whose real length is `dt` seconds.
    void Frame(float dt);
    /// The game stops at the next frame until as many ResumeGame calls have come; nesting is allowed.
    void SuspendGame();
    /// Lifts one SuspendGame. [Limit: as many as SuspendGame calls]
    void ResumeGame();
    bool IsGameSuspended() const { return suspensions > 0; }
    /// Runs frames of `dt` until `seconds` of game time have passed; while the time scale is 0 or the
    /// game is suspended, until `seconds` of real time have.
    void Simulate(float seconds, float dt = 1.0f / 60.0f);

private:
    // Components ask for systems many times a frame (the physics world in every sweep of a mover), so
    // each system type gets a number of its own the first time it is named, and the look-up is an
    // index. The numbers are shared by every engine of the process; an engine without that system
    // has a null or no entry there.
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    static size_t NextSystemSlot();

    EngineConfig config;
    Time time;
    Random random;
    MainThreadQueue queue;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Tweens> tweens;
    std::unique_ptr<SequenceScheduler> sequences;
    std::unique_ptr<TemplateLibrary> templates;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> systemsBySlot;
    double fixedAccumulator = 0;
    int suspensions = 0;
};

}  // namespace scramble
