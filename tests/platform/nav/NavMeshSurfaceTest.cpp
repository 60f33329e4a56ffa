// The run-time builder of a stage's walkable surface: built from the active markers when the stage
// appears, rebuilt around the markers that switch off and on, the same bytes whoever builds it.
#include "NavTestContext.h"

#include "platform/mesh/Mesh.h"

namespace scramble::testing {
namespace {

// Builds stages from box tiles, switches tiles or the whole stage off and on, and checks the
// resulting mesh through point samples, paths and its fingerprint. Tiles and surface settings have
// to be in place before Show, which triggers the first build. Later changes to markers are picked
// up by running frames, so a test changes tiles, runs a frame and then queries. Two tests replace
// the fixture's engine to choose their own worker and waiting settings.
class NavMeshSurfaceTest : public NavTestContext {};

TEST_F(NavMeshSurfaceTest, BuildsTheSurfaceOfItsActiveMarkersWhenTheStageAppears) {
    NavMeshSurface& surface = CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    SceneObject& off = CreateTile("Elsewhere", 30, 0, {6, 0.5f, 6});
    off.SetActive(false);
    Frame();
    EXPECT_FALSE(surface.IsBuilt()) << "an inactive stage has no surface";

    Show();

    ASSERT_TRUE(surface.IsBuilt());
    EXPECT_FALSE(surface.HasPendingChanges());
    Vec3 onFloor, onInactive;
    EXPECT_TRUE(surface.SamplePosition({3, 0.5f, -2}, onFloor));
    EXPECT_NEAR(onFloor.y, 0, 0.15f);
    EXPECT_FALSE(surface.SamplePosition({30, 0, 0}, onInactive)) << "an inactive marker adds nothing";
    // Open ground gives the straight line, kept clear of the edges by the agent radius.
    NavPath path = surface.CalculatePath({-4, 0, -4}, {4, 0, 4});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.Length(), Distance(Vec3{-4, 0, -4}, Vec3{4, 0, 4}), 0.05f);
    // The target lies on the very edge of the floor, at 12 / 2 = 6. The path still counts as
    // Complete although its last corner is held back by the agent radius.
    NavPath toEdge = surface.CalculatePath({0, 0, 0}, {6, 0, 0});
    ASSERT_EQ(toEdge.status, NavPathStatus::Complete);
    EXPECT_LE(toEdge.corners.back().x, 6 - surface.agentRadius + 0.01f);
}

TEST_F(NavMeshSurfaceTest, AMarkerSwitchedOffCutsItsFloorOutAndSwitchedOnPutsItBack) {
    NavMeshSurface& surface = CreateSurface();
    // The three tiles meet edge to edge at x = -2.5 and x = 2.5, so together they form one
    // walkable strip.
    CreateTile("West", -5, 0, {5, 0.5f, 4});
    SceneObject& middle = CreateTile("Middle", 0, 0, {5, 0.5f, 4});
    CreateTile("East", 5, 0, {5, 0.5f, 4});
    Show();
    const uint64_t whole = surface.Fingerprint();
    ASSERT_EQ(surface.CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);

    middle.SetActive(false);
    Frame();
    NavPath cut = surface.CalculatePath({-6, 0, 0}, {6, 0, 0});
    EXPECT_NE(cut.status, NavPathStatus::Complete) << "the two ends are islands now";
    Vec3 p;
    // Sampling may still succeed by finding a neighbouring island, whose floor starts 2.5 m away.
    // Only a hit within 1.5 m of the centre would mean the middle floor is still there; p is read
    // only when sampling succeeded.
    EXPECT_FALSE(surface.SamplePosition({0, 0, 0}, p) && std::abs(p.x) < 1.5f);
    EXPECT_NE(surface.Fingerprint(), whole);

    middle.SetActive(true);
    Frame();
    EXPECT_EQ(surface.CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Complete);
    EXPECT_EQ(surface.Fingerprint(), whole) << "the same markers give the same mesh, byte for byte";
}

TEST_F(NavMeshSurfaceTest, RebuildsOnlyTheTilesAroundTheMarkerThatChanged) {
    NavMeshSurface& surface = CreateSurface();
    surface.tileSize = 16;  // 4 m navigation tiles: 36 over the floor
    std::vector<SceneObject*> tiles = CreateGrid(8, 3);
    Show();
    const int built = surface.TileCount();
    ASSERT_GE(built, 16);
    // Clears the count of the first build, so that the figures below belong to the rebuild alone.
    system->ResetStats();

    // Index 27 is 3 * 8 + 3, the tile spanning 9 to 12 on both axes.
    tiles[27]->SetActive(false);  // one 3 m tile inside the floor
    Frame();

    EXPECT_GE(system->Stats().tilesBuilt, 1);
    EXPECT_LE(system->Stats().tilesBuilt, 9) << "at most the 3 x 3 block round it, of " << built;
    EXPECT_FALSE(surface.HasPendingChanges());
}

TEST_F(NavMeshSurfaceTest, DroppingFortyTilesGivesTheSameMeshOnWorkersAsOnTheFrameThread) {
    auto dropForty = [this](int workers) {
        // Each run gets a fresh engine, so no state carries over. From here system and stage point
        // into the destroyed one, until AddSystem and CreateSurface set them again.
        engine.reset();
        EngineConfig c;
        c.seed = 1;
        engine = std::make_unique<Engine>(c);
        NavigationConfig config;
        config.workerThreads = workers;
        system = &engine->AddSystem(std::make_unique<NavigationSystem>(*engine, config));
        NavMeshSurface& surface = CreateSurface();
        std::vector<SceneObject*> tiles = CreateGrid(8, 3);
        Show();
        // 37 shares no factor with 64, so the 40 steps hit 40 different tiles, scattered as 0, 37,
        // 10, 47 and so on; 24 tiles stay.
        for (int i = 0; i < 40; ++i) tiles[size_t(i * 37 % 64)]->SetActive(false);
        Frame();
        // Both runs must be finished after one frame, or the fingerprints would compare half-built
        // meshes.
        EXPECT_FALSE(surface.HasPendingChanges());
        return surface.Fingerprint();
    };
    const uint64_t onFrameThread = dropForty(0);
    const uint64_t onWorkers = dropForty(3);
    EXPECT_NE(onFrameThread, 0u);
    EXPECT_EQ(onFrameThread, onWorkers);
}

TEST_F(NavMeshSurfaceTest, WithoutWaitingTheRebuildArrivesInLaterFramesWithinTheBudget) {
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{});
    NavigationConfig config;
    config.workerThreads = 0;  // built on the frame thread a few tiles per step
    config.waitForRebuilds = false;
    config.frameBudgetMs = 2.0;
    system = &engine->AddSystem(std::make_unique<NavigationSystem>(*engine, config));
    NavMeshSurface& surface = CreateSurface();
    std::vector<SceneObject*> tiles = CreateGrid(8, 3);
    Show();
    // Taken straight after Show, so the test relies on the first build being complete by then even
    // though rebuilds are not waited for.
    const uint64_t whole = surface.Fingerprint();

    for (int i = 0; i < 40; ++i) tiles[size_t(i * 37 % 64)]->SetActive(false);
    int frames = 0;
    // The frame runs before the first check, so the switched-off markers are picked up even if
    // nothing reads as pending yet. The cap of 600 turns a rebuild that never ends into a failure.
    do {
        Frame();
        ++frames;
    } while (surface.HasPendingChanges() && frames < 600);
    EXPECT_FALSE(surface.HasPendingChanges());
    EXPECT_NE(surface.Fingerprint(), whole);

    for (int i = 0; i < 40; ++i) tiles[size_t(i * 37 % 64)]->SetActive(true);
    // The frames == 0 condition forces a first frame for the same reason as above.
    for (frames = 0; surface.HasPendingChanges() || frames == 0; ++frames) Frame();
    EXPECT_EQ(surface.Fingerprint(), whole);
}

TEST_F(NavMeshSurfaceTest, AMarkerWithNoSurfaceAboveItOrNoMeshIsLeftOutWithADiagnostic) {
    NavMeshSurface& surface = CreateSurface();
    CreateTile("Floor", 0, 0, {8, 0.5f, 8});
    // Created at the scene root instead of under the stage, so no surface is found among its
    // parents. It gets a MeshHolder so that the missing surface is what gets reported.
    SceneObject& stray = scene().CreateObject("Stray");
    stray.AddComponent<MeshHolder>();
    stray.AddComponent<NavSourceMarker>();
    SceneObject& empty = CreateTile("Empty", 20, 0, {8, 0.5f, 8});
    // The mesh has to be taken away before Show, since the build reads the markers then.
    empty.GetComponent<MeshHolder>()->mesh = MeshRef{};
    Show();

    EXPECT_TRUE(surface.IsBuilt());
    Vec3 p;
    EXPECT_FALSE(surface.SamplePosition({20, 0, 0}, p));
    bool noSurface = false, noMesh = false;
    for (const std::string& line : Log::DiagLines()) {
        noSurface = noSurface || line.find("'Stray' has no NavMeshSurface above it") != std::string::npos;
        noMesh = noMesh || line.find("'Empty' has no MeshHolder with a mesh") != std::string::npos;
    }
    EXPECT_TRUE(noSurface);
    EXPECT_TRUE(noMesh);
}

TEST_F(NavMeshSurfaceTest, HidingTheStageDropsItsSurface) {
    NavMeshSurface& surface = CreateSurface();
    CreateTile("Floor", 0, 0, {8, 0.5f, 8});
    Show();
    ASSERT_TRUE(surface.IsBuilt());
    stage->SetActive(false);
    // No frame runs in between: deactivating the stage drops the surface at once.
    EXPECT_FALSE(surface.IsBuilt());
    // Pending rather than Invalid, so a caller can tell a surface that may come back from a place
    // that cannot be reached.
    EXPECT_EQ(surface.CalculatePath({0, 0, 0}, {2, 0, 2}).status, NavPathStatus::Pending);
    Show();
    EXPECT_TRUE(surface.IsBuilt());
}

}  // namespace
}  // namespace scramble::testing
