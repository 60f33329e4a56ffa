#pragma once
// A headless engine with the real physics world and navigation system, the game's component kinds,
// the shipped templates plus the small test courses of this folder (under "TestCourses/"), the three
// managers the obstacles talk to, and contestants built from the shipped bot and a test avatar.
//
// The contestants' own brains stay out of the way: a bot's EnemyObject is switched off and a Legs
// component runs its controller instead (gravity, ground, a direction the test chooses), so that what
// a test sees is what the obstacle did, whatever the bots' behaviour does on a real course.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vec3.h"
#include "platform/scene/Engine.h"
#include "support/TempDir.h"

namespace scramble {
class EnemyManager;
class EnemyObject;
class NavigationSystem;
class PhysicsWorld;
class PlayerObject;
class RankManager;
class SceneObject;
class SimpleCharacterController;
class StageManager;
}  // namespace scramble

namespace scramble::testing {

/// Runs a contestant's controller every frame with a direction the test sets (zero: stand still).
class Legs : public Component {
public:
    SimpleCharacterController* controller = nullptr;
    Vec3 direction{};
    void Update() override;
};

/// Skips the test, naming the platform gap, while contestants on static colliders make no contacts.
#define REQUIRE_STATIC_CONTACTS()                                                                     \
    if (!ReportsStaticContacts())                                                                     \
    GTEST_SKIP() << "the physics world reports no contact between a mover-driven contestant and a "   \
                    "resting collider (nor finds it in sphere queries), so this mechanism cannot be " \
                    "reached yet"

class ObstacleCourse : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *enginePtr; }
    Scene& scene() { return enginePtr->GetScene(); }
    void Frame() { enginePtr->Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Simulate(float seconds) { enginePtr->Simulate(seconds, kFrame); }
    /// Runs frames until `done` holds (checked before each frame), for at most `limitSeconds`.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds);
    double Now() const { return enginePtr->GetTime().time; }

    /// Copies a template ("TestCourses/MatchArena", "Obstacles/Bomb") at `at`, under `parent`.
    SceneObject& Spawn(const std::string& path, Vec3 at = {}, Transform* parent = nullptr);
    /// A static box floor (no navigation) whose top is at `top`.
    SceneObject& Floor(Vec3 centre = {}, Vec3 size = {40, 1, 40}, float top = 0);
    /// A bot of the roster, from the shipped bot template, standing with its feet at `feet`.
    EnemyObject& AddBot(Vec3 feet);
    /// The avatar (tagged "Player", with a PlayerObject), standing with its feet at `feet`.
    PlayerObject& AddPlayer(Vec3 feet);
    static Legs& LegsOf(Component& contestant);
    /// Puts a contestant somewhere else at once (out of every contact it had).
    static void Teleport(Component& contestant, Vec3 feet);

    /// The next integer draw Range(lo, hi) of the engine's generator yields `value`: the generator is
    /// reseeded with the first seed that gives it. For the chances whose boundaries matter.
    void RigNextDraw(int lo, int hi, int value);

    /// Whether the physics world reports a contestant standing on a static collider as a contact
    /// (tiles, platforms, bumpers and pads rely on it). Probed once per test binary on a scratch
    /// engine.
    static bool ReportsStaticContacts();

    /// Whether the stage has started (StageManager.hasStarted).
    void SetStarted(bool started);

    TempDir dir;
    std::unique_ptr<Engine> enginePtr;
    PhysicsWorld* world = nullptr;
    NavigationSystem* navigation = nullptr;
    StageManager* stages = nullptr;
    RankManager* rank = nullptr;
    EnemyManager* enemies = nullptr;
};

}  // namespace scramble::testing
