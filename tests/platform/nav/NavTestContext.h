#pragma once
// A headless engine with the navigation platform and builders for small walkable courses: a stage
// root carrying the surface, and floor tiles that are each their own navigation marker.
#include "platform/mesh/MeshHolder.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/nav/NavigationSystem.h"
#include "support/EngineFixture.h"

namespace scramble::testing {

class NavTestContext : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NavigationConfig config;
        config.workerThreads = WorkerThreads();
        system = &engine->AddSystem(std::make_unique<NavigationSystem>(*engine, config));
    }
    virtual int WorkerThreads() const { return 0; }

    /// An inactive stage root with a surface; Show activates it, which builds the surface.
    NavMeshSurface& CreateSurface() {
        stage = &scene().CreateObject("Stage");
        stage->SetActive(false);
        return stage->AddComponent<NavMeshSurface>();
    }
    void Show() {
        stage->SetActive(true);
        Frame();
    }
    /// A box under the stage whose top face is at y = top, centred at (x, z).
    SceneObject& CreateTile(const std::string& name, float x, float z, Vec3 size, float top = 0) {
        SceneObject& t = scene().CreateObject(name, &stage->transform);
        t.transform.SetLocalPosition({x, top - size.y / 2, z});
        t.transform.SetLocalScale(size);
        t.AddComponent<MeshHolder>();
        t.AddComponent<NavSourceMarker>();
        return t;
    }
    /// A `side` x `side` floor of `tile`-metre tiles from the origin towards +x and +z.
    std::vector<SceneObject*> CreateGrid(int side, float tile) {
        std::vector<SceneObject*> tiles;
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
                tiles.push_back(&CreateTile("Tile" + std::to_string(x) + "_" + std::to_string(z),
                                            (float(x) + 0.5f) * tile, (float(z) + 0.5f) * tile,
                                            {tile, 0.5f, tile}));
        return tiles;
    }
    /// An object outside the stage with an agent, feet at `feet`.
    NavAgent& CreateAgent(Vec3 feet, const std::string& name = "Walker") {
        SceneObject& o = scene().CreateObject(name);
        o.transform.SetPosition(feet);
        return o.AddComponent<NavAgent>();
    }

    NavigationSystem* system = nullptr;
    SceneObject* stage = nullptr;
};

}  // namespace scramble::testing
