// One engine frame of a scene the size of a busy course: 2,000 objects, 100 of them with a per-frame
// step, 100 active tweens and 100 timed sequences. Budget: 100 us on one core (a 60 Hz frame has 16,700).
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tweens.h"

namespace scramble {
namespace {

class Spinner : public Component {
public:
    float speed = 30;
    void Update() override {
        Vec3 e = GetTransform().LocalEulerAngles();
        GetTransform().SetLocalEulerAngles({e.x, e.y + speed * GetEngine().GetTime().deltaTime, e.z});
    }
};

class Pulser : public Component {
public:
    // The loop has no exit, so the sequence stays alive for the whole run and the load remains
    // level.
    Sequence Pulse() {
        for (;;) {
            co_await Seconds(0.25f);
            GetTransform().SetLocalScale(GetTransform().LocalScale() * 1.0001f);
            co_await NextFrame();
        }
    }
};

class Bouncer : public Component {
public:
    void Start() override { Bounce(); }
    // The height picks the target: a child starting at 5 goes to 0, then 2, then 0 again, half a
    // second (30 frames) a leg. Each completed move starts the next, so the tweens do not run out.
    void Bounce() {
        float target = GetTransform().Position().y > 1 ? 0.0f : 2.0f;
        GetEngine().GetTweens().MoveY(Object(), target, 0.5f).OnComplete([this] { Bounce(); });
    }
};

void BM_SceneFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.GetScene();
    for (int r = 0; r < 200; ++r) {
        SceneObject& root = scene.CreateObject("root");
        root.transform.SetPosition({float(r), 0, 0});
        for (int c = 0; c < 9; ++c) {
            SceneObject& child = scene.CreateObject("child", &root.transform);
            child.transform.SetLocalPosition({0, float(c), 0});
            // Numbers the children 0 to 1,799 across all roots. The first 300 get one component
            // each, a hundred of each kind; the rest only add to the size of the scene.
            int i = r * 9 + c;
            if (i < 100) child.AddComponent<Spinner>();
            if (i >= 100 && i < 200) child.AddComponent<Bouncer>();
            if (i >= 200 && i < 300) {
                auto& p = child.AddComponent<Pulser>();
                p.StartSequence(p.Pulse());
            }
        }
    }
    // One untimed frame first, to keep first-frame work out of the measurement.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["objects"] = double(scene.ObjectCount());
    state.counters["tweens"] = double(engine.GetTweens().Count());
    state.counters["sequences"] = double(engine.Sequences().Count());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scramble
