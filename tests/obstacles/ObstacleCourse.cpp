/*
 * Builds a fresh engine for each test over a temporary asset folder that mostly links to the
 * shipped content, and drops it afterwards. Set-up must register the components and lay out the
 * assets before the engine exists, and only then add physics and navigation and look up the
 * managers. The spawning helpers place templates in that engine and give contestants a Legs
 * component, which drives their controller each frame. Tests then advance time in fixed frames and
 * move contestants by teleport.
 */
#include "ObstacleCourse.h"

#include <filesystem>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "platform/core/Log.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/FigureAnimation.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "shell/GameComponents.h"
#include "support/EngineFixture.h"

namespace scramble::testing {

namespace fs = std::filesystem;

void Legs::Update() {
    // The pointer is assigned after the component is added, so a null controller simply means no
    // movement.
    if (controller) controller->UpdateMovement(direction, GetEngine().GetTime().deltaTime);
}

void ObstacleCourse::SetUp() {
    Log::SetEcho(false);
    // Emptied so that a diagnostic quoted below comes from this set-up and not from an earlier
    // test.
    Log::Clear();
    RegisterAllComponents();
    // The shipped content, linked rather than copied, with the test courses beside it.
    fs::path assets = dir.Path() / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(SCRAMBLE_SOURCE_ASSETS))
        if (entry.path().filename() != "Managers")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // The managers as shipped, but a stage manager without the stage catalogue: these courses are
    // placed by the tests, and loading every shipped stage for each test would only cost time.
    fs::create_directories(assets / "Managers");
    // Files are linked one by one into a real folder. Were the whole folder linked, writing the
    // replacement below would change the shipped StageManager.json.
    for (const auto& entry : fs::directory_iterator(fs::path(SCRAMBLE_SOURCE_ASSETS) / "Managers"))
        if (entry.path().filename() != "StageManager.json")
            fs::create_symlink(entry.path(), assets / "Managers" / entry.path().filename());
    WriteFile(assets, "Managers/StageManager.json",
              R"({"name": "StageManager", "components": [{"type": "StageManager"}]})");
    fs::create_directory_symlink(OBSTACLE_TEST_COURSES, assets / "TestCourses");

    EngineConfig config;
    // A fixed seed makes the random draws repeat from run to run.
    config.seed = 1;
    config.assetsDir = assets;
    enginePtr = std::make_unique<Engine>(config);
    InstallFigureAnimation(*enginePtr);
    world = &enginePtr->AddSystem(std::make_unique<PhysicsWorld>());
    NavigationConfig nav;
    // Without worker threads, navigation results do not hang on thread timing.
    nav.workerThreads = 0;
    navigation = &enginePtr->AddSystem(std::make_unique<NavigationSystem>(*enginePtr, nav));
    // The bots' reference frame, looking along +z.
    scene().CreateObject("CamyTest");

    stages = StageManager::Instance();
    rank = RankManager::Instance();
    enemies = EnemyManager::Instance();
    // A fatal failure during set-up keeps the test body from running with null managers.
    ASSERT_TRUE(stages && rank && enemies)
        << "managers missing: " << (Log::DiagLines().empty() ? "" : Log::DiagLines().back());
    stages->hasStarted = false;
    rank->StartStage();
    // Once per test binary, before any test builds its course.
    ReportsStaticContacts();
}

void ObstacleCourse::TearDown() {
    enginePtr.reset();
}

bool ObstacleCourse::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    // The extra frame makes up for truncation: a limit of 1/120 s still runs one frame.
    int frames = int(limitSeconds / kFrame) + 1;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    // The loop checks before each frame, so the state after the last frame is checked here.
    return done();
}

SceneObject& ObstacleCourse::Spawn(const std::string& path, Vec3 at, Transform* parent) {
    auto made = engine().Templates().Instantiate(path, parent);
    EXPECT_TRUE(made.Ok()) << made.Message();
    // The expectation only records the failure. A reference has to be returned, so throwing is the
    // way to stop the test here.
    if (!made.Ok()) throw std::runtime_error(made.Message());
    SceneObject& o = *made.Value();
    o.transform.SetPosition(at);
    return o;
}

SceneObject& ObstacleCourse::Floor(Vec3 centre, Vec3 size, float top) {
    SceneObject& o = scene().CreateObject("Floor");
    // A box is placed by its middle: a top of 0 and a height of 1 put it at -0.5. The height comes
    // from `top` alone; centre.y is not used.
    o.transform.SetPosition({centre.x, top - size.y / 2, centre.z});
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

EnemyObject& ObstacleCourse::AddBot(Vec3 feet) {
    SceneObject& o = Spawn("Characters/Bot", feet);
    auto* bot = o.GetComponent<EnemyObject>();
    // The bot's own behaviour is not under test here; the test moves it.
    bot->SetEnabled(false);
    o.AddComponent<Legs>().controller = bot->simpleCharacterController;
    // Joins the roster by hand, so code that walks the enemy list finds this bot too.
    enemies->enemyList.emplace_back(bot);
    return *bot;
}

PlayerObject& ObstacleCourse::AddPlayer(Vec3 feet) {
    SceneObject& o = Spawn("TestCourses/Player", feet);
    o.AddComponent<Legs>().controller = o.GetComponent<SimpleCharacterController>();
    return *o.GetComponent<PlayerObject>();
}

Legs& ObstacleCourse::LegsOf(Component& contestant) {
    // Needs a contestant from AddBot or AddPlayer; another object may have no Legs to return.
    return *contestant.Object().GetComponent<Legs>();
}

void ObstacleCourse::Teleport(Component& contestant, Vec3 feet) {
    contestant.GetTransform().SetPosition(feet);
    // Clears the fall speed gathered so far, so the contestant starts from rest at the new place.
    if (auto* controller = contestant.Object().GetComponent<SimpleCharacterController>())
        controller->verticalSpeed = 0;
}

void ObstacleCourse::RigNextDraw(int lo, int hi, int value) {
    // Each seed is tried on a separate generator, so the engine's own is touched only on a match.
    // It is set to the start of that seed, so any draw made before the intended one uses up the
    // rigged value.
    for (uint64_t seed = 1; seed < 1'000'000; ++seed) {
        Random probe(seed);
        if (probe.Range(lo, hi) == value) {
            engine().GetRandom().Seed(seed);
            return;
        }
    }
    // `hi` is exclusive, hence the - 1 in the message.
    FAIL() << "no seed draws " << value << " from " << lo << ".." << hi - 1;
}

namespace {
/// Hears first contacts, for the probe.
class ContactEar : public Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};
}  // namespace

bool ObstacleCourse::ReportsStaticContacts() {
    // A static initialiser runs once, so later calls return the stored answer without another
    // probe.
    static const bool reports = [] {
        // The fixture's own engine is current while a test runs; the probe borrows it briefly.
        Engine& engine = Engine::Current();
        SceneObject& floor = engine.GetScene().CreateObject("Probe Floor");
        // Far out at 500, 500, away from the courses; the top of the floor is at height 0.
        floor.transform.SetPosition({500, -0.5f, 500});
        floor.AddComponent<BoxCollider>().size = {4, 1, 4};
        auto& ear = floor.AddComponent<ContactEar>();
        auto made = engine.Templates().Instantiate("TestCourses/Player");
        if (!made) return false;
        SceneObject& body = *made.Value();
        body.transform.SetPosition({500, 0.2f, 500});
        body.AddComponent<Legs>().controller = body.GetComponent<SimpleCharacterController>();
        // Up to half a second for the body to drop the last 0.2 units, ending at the first
        // contact.
        for (int i = 0; i < 30 && ear.contacts == 0; ++i) engine.Frame(kFrame);
        bool heard = ear.contacts > 0;
        engine.GetScene().Destroy(floor);
        engine.GetScene().Destroy(body);
        // One more frame lets the removal take effect before the test builds its own course.
        engine.Frame(kFrame);
        return heard;
    }();
    return reports;
}

void ObstacleCourse::SetStarted(bool started) {
    stages->hasStarted = started;
}

}  // namespace scramble::testing
