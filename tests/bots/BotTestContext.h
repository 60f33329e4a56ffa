#pragma once
// Bots from the shipped bot template on a small stage: a flat floor that is both a Bullet collider
// and a navigation marker, under a stage root that carries the stage's name and its walkable
// surface. The stage manager is a bare stand-in whose hasStarted the test sets, so that a test reads
// as "before the start" and "after the start". Everything else is the real platform: physics, the
// character mover and controller, the Recast mesh and Detour agents.
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "platform/anim/Animator.h"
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
#include "player/SimpleCharacterController.h"
#include "shell/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble::testing {

class BotTestContext : public EngineFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig c;
        c.seed = 1;
        c.assetsDir = assets.Path();
        return c;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAllComponents();
        InstallFigureAnimation(*engine);
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        NavigationConfig nav;
        nav.workerThreads = 0;
        engine->AddSystem(std::make_unique<NavigationSystem>(*engine, nav));
        WriteFile(assets.Path(), "Managers/StageManager.json",
                  R"({"components": [{"type": "StageManager"}]})");
        WriteFile(assets.Path(), "Managers/ObjectManager.json",
                  R"({"components": [{"type": "ObjectManager"}]})");
        WriteFile(assets.Path(), "Managers/EnemyManager.json",
                  R"({"components": [{"type": "EnemyManager"}]})");
        std::filesystem::create_directories(assets.Path() / "Characters");
        std::filesystem::copy_file(std::filesystem::path(SCRAMBLE_SOURCE_ASSETS) / "Characters/Bot.json",
                                   assets.Path() / "Characters/Bot.json");
        stages = StageManager::Instance();
        ASSERT_NE(stages, nullptr);
        stages->hasStarted = false;
        roster = EnemyManager::Instance();
        ASSERT_NE(roster, nullptr);
        // The course axis bots steer by, looking along +z.
        scene().CreateObject("CamyTest");
    }

    /// A stage named `name` with a 40 x 40 floor whose top is at y = 0, shown and built.
    StageObject& CreateStage(const std::string& name) {
        SceneObject& root = scene().CreateObject("Stage");
        auto& stage = root.AddComponent<StageObject>();
        stage.stageName = name;
        root.AddComponent<NavMeshSurface>();
        stages->currentStageObject = &stage;
        CreateFloor("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Frame();
        return stage;
    }
    /// A box of the stage that contestants stand on and the bots' mesh is built from.
    SceneObject& CreateFloor(const std::string& name, Vec3 centre, Vec3 size) {
        SceneObject& floor = scene().CreateObject(name, &Stage().transform);
        floor.transform.SetPosition(centre);
        floor.transform.SetLocalScale(size);
        floor.AddComponent<MeshHolder>();
        floor.AddComponent<BoxCollider>();
        floor.AddComponent<NavSourceMarker>();
        return floor;
    }
    /// A trigger volume of the stage.
    SceneObject& CreateVolume(const std::string& name, Vec3 centre, Vec3 size) {
        SceneObject& volume = scene().CreateObject(name, &Stage().transform);
        volume.transform.SetPosition(centre);
        volume.transform.SetLocalScale(size);
        volume.AddComponent<BoxCollider>().isTrigger = true;
        return volume;
    }
    /// An area node (centre and extent) of the stage.
    SceneObject& CreateArea(const std::string& name, Vec3 centre, Vec3 scale) {
        SceneObject& area = scene().CreateObject(name, &Stage().transform);
        area.transform.SetPosition(centre);
        area.transform.SetLocalScale(scale);
        return area;
    }
    SceneObject& Stage() { return stages->currentStageObject->Object(); }
    /// A hidden-path trail whose tiles (3 x 3 areas, centres `found`) were found in the order given.
    TipToeAdd& CreateTrail(std::initializer_list<Vec3> found) {
        auto& path = CreateArea("Path", {0, 0, 0}, {1, 1, 1}).AddComponent<TipToeAdd>();
        for (const Vec3& centre : found)
            path.tipToeObjectList.emplace_back(
                &CreateArea("Tile", centre, {3, 1, 3}).AddComponent<TipToeObject>());
        return path;
    }
    /// Whether `point` lies within `fraction` of a 3 x 3 tile's size of its centre `tile`.
    static bool OnTile(const Vec3& point, const Vec3& tile, float fraction) {
        return std::abs(point.x - tile.x) <= 3 * fraction && std::abs(point.z - tile.z) <= 3 * fraction;
    }

    /// A bot of the shipped template, placed for a stage as the roster places it, feet at `feet`,
    /// with a costume body that carries an animation controller.
    EnemyObject& CreateBot(Vec3 feet) {
        SceneObject& object = engine->Templates().Instantiate(TemplateRef{"Characters/Bot"});
        auto* bot = object.GetComponent<EnemyObject>();
        EXPECT_NE(bot, nullptr);
        SceneObject& body = scene().CreateObject("Body", &object.transform);
        body.AddComponent<Animator>();
        bot->currentBody = &body;
        bot->rigidbody->isKinematic = false;
        object.transform.SetPosition(feet);
        roster->enemyList.emplace_back(bot);
        return *bot;
    }
    Animator& AnimatorOf(EnemyObject& bot) { return *bot.currentBody->GetComponent<Animator>(); }

    /// Makes the next integer draw from 0 to 100 of the engine's generator one that `wanted` accepts,
    /// by spending the draws before it.
    template <class Pred>
    void ArrangeNextDrawOf101(Pred wanted) {
        for (int i = 0; i < 10000; ++i) {
            Random peek = engine->GetRandom();
            if (wanted(peek.Range(0, 101))) return;
            engine->GetRandom().Range(0, 101);
        }
        FAIL() << "no such draw within 10000";
    }

    static float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    TempDir assets;
    StageManager* stages = nullptr;
    EnemyManager* roster = nullptr;
};

}  // namespace scramble::testing
